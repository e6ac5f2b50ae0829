// The cover finder: spots made around every cover object and projected onto the navigation mesh, and the
// best-spot query (behind cover from the target, within view radius of it, not on the way to it, nearest).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemy_ai/CoverLookup.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "tests/enemy_ai/AiTestFixture.h"

using namespace peek;
using namespace peek::testing;
using EnemyAI::CoverChoice;
using EnemyAI::CoverLookup;
using EnemyAI::CoverQuery;

namespace {

class CoverLookupTest : public AiWorld {
protected:
  void SetUp() override {
    AiWorld::SetUp();
    World::Get().Destroy(player);  // the fixture's target is not needed: queries name their target
    Frames(1);
  }

  // A 40 x 40 m floor centred on the origin (top at y = 0) and every cover box as an obstacle.
  void BuildMesh() {
    NavMeshInput in;
    in.AddBox({0, -0.1f, 0}, {40, 0.2f, 40}, true);
    for (SceneObject* o : coverBoxes) {
      std::vector<Collider*> colliders;
      o->GetComponents<Collider>(colliders);
      for (Collider* c : colliders) {
        const Bounds b = c->bounds();
        in.AddBox(b.center, b.size(), false);
      }
    }
    std::string error;
    ASSERT_TRUE(NavMesh::Build(in, NavMeshBuildSettings{}, &error)) << error;
  }

  // A box-shaped cover object with its collider of `size` (scale 1), at `at` (centre) on the cover layer.
  SceneObject* Cover(const std::string& name, Vec3 at, Vec3 size) {
    SceneObject* o = MakeBox(name, at, size, kCoverLayer);
    coverBoxes.push_back(o);
    return o;
  }

  CoverLookup* Lookup() {
    SceneObject* gc = World::Get().CreateObject("GameController");
    auto* lookup = gc->AddComponent<CoverLookup>();
    Physics::SyncTransforms();
    BuildMesh();
    lookup->Setup(1u << kCoverLayer);
    return lookup;
  }

  static CoverQuery Query(Vec3 enemy, Vec3 target) {
    CoverQuery q;
    q.position = enemy;
    q.target = target;
    q.viewRadius = 20.0f;
    q.viewAngle = 120.0f;
    q.coverMask = 1u << kCoverLayer;
    return q;
  }

  std::vector<SceneObject*> coverBoxes;
};

TEST_F(CoverLookupTest, SpotsPerCoverObjectDependOnItsCollidersAndTheMeshNearThem) {
  struct Case {
    const char* what;
    Vec3 at;
    bool secondCollider;
    std::size_t atLeast, atMost;
  };
  const Case cases[] = {
      {"one collider on open floor", {0, 0.5f, 0}, false, 12, 12},
      {"two colliders on open floor", {0, 0.5f, 0}, true, 24, 24},
      {"raised far above the floor: nothing within twice its half height", {0, 6.0f, 0}, false, 0, 0},
      {"half over the floor's edge: the points beyond it are dropped", {20.0f, 0.5f, 0}, false, 1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    coverBoxes.clear();
    SceneObject* cover = Cover("Crate", c.at, {2, 1, 1});
    if (c.secondCollider) {
      auto* second = cover->AddComponent<BoxCollider>();
      second->size = {1, 1, 1};
      second->center = {0, 0, 4};
    }
    CoverLookup* lookup = Lookup();
    ASSERT_EQ(lookup->covers().size(), 1u);
    const std::size_t n = lookup->allCoverSpots()[0].size();
    EXPECT_GE(n, c.atLeast);
    EXPECT_LE(n, c.atMost);
    for (const Vec3& s : lookup->allCoverSpots()[0]) EXPECT_NEAR(s.y, 0.0f, 0.3f) << "spots lie on the mesh";
  }
}

TEST_F(CoverLookupTest, ScaledBoxPlacesItsSpotsFromTheScaleNotTheColliderExtents) {
  // A unit collider scaled to 4 m along its own z and turned 90 degrees: its front is 2 m along world +x.
  SceneObject* scaled = Cover("Scaled", {0, 0.5f, 0}, {1, 1, 1});
  scaled->transform().SetLocalScale({1, 1, 4});
  scaled->transform().SetRotation(Euler(0, 90, 0));
  // The same outline as a 4 x 1 x 1 collider without scale: spots from its world extents instead.
  SceneObject* sized = Cover("Sized", {10, 0.5f, 0}, {4, 1, 1});
  CoverLookup* lookup = Lookup();
  ASSERT_EQ(lookup->covers().size(), 2u);
  const auto& spots = lookup->allCoverSpots();
  ASSERT_EQ(spots[0].size(), 12u);
  ASSERT_EQ(spots[1].size(), 12u);
  // The third point is the front's middle, c + F: from the scale, 2 m along the turned forward (+x).
  EXPECT_GT(spots[0][2].x, 1.9f);
  EXPECT_LT(spots[0][2].x, 2.9f);
  EXPECT_NEAR(spots[0][2].z, 0.0f, 0.3f);
  // Unscaled, F is forward times the bounds' z half extent (0.5 m): the front is 0.5 m along +z.
  EXPECT_NEAR(spots[1][2].x, 10.0f, 0.3f);
  EXPECT_GT(spots[1][2].z, 0.3f);
  EXPECT_LT(spots[1][2].z, 1.4f);
  EXPECT_EQ(sized, lookup->covers()[1].Get());
}

TEST_F(CoverLookupTest, BestSpotIsTheNearestOneHiddenFromTheTarget) {
  // Two walls between the enemy's area and the target at z = 15; the enemy stands nearer the left one.
  SceneObject* left = Cover("Left", {-5, 0.5f, 5}, {3, 1, 0.6f});
  SceneObject* right = Cover("Right", {6, 0.5f, 5}, {3, 1, 0.6f});
  CoverLookup* lookup = Lookup();
  const Vec3 target{0, 0, 15};
  const CoverChoice best = lookup->GetBestCoverSpot(Query({-5, 0, -2}, target));
  ASSERT_FALSE(IsNoPoint(best.spot));
  EXPECT_EQ(best.coverHash, CoverLookup::IdentityOf(*left));
  EXPECT_LT(best.spot.z, 5.0f) << "on the far side of the wall from the target";
  // The chosen spot really is hidden: the line to the target runs into the wall.
  auto hit = Physics::Raycast(best.spot + Vec3{0, 0.3f, 0}, target - best.spot, 30.0f, 1u << kCoverLayer);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->owner(), left);

  // The cover in use is never offered again: the next best is behind the other wall.
  CoverQuery again = Query({-5, 0, -2}, target);
  again.coverHash = best.coverHash;
  const CoverChoice other = lookup->GetBestCoverSpot(again);
  EXPECT_EQ(other.coverHash, CoverLookup::IdentityOf(*right));

  // A deactivated cover is skipped as well.
  right->SetActive(false);
  const CoverChoice none = lookup->GetBestCoverSpot(again);
  EXPECT_EQ(none.coverHash, -1);
  EXPECT_TRUE(IsNoPoint(none.spot));
}

TEST_F(CoverLookupTest, SpotsOutOfRangeOrOnTheWayToTheTargetAreNeverChosen) {
  struct Case {
    const char* what;
    Vec3 enemy, target;
    float viewRadius;
    bool found;
  };
  // One wall at z = 5; its hidden side faces -z.
  const Case cases[] = {
      {"target near, enemy behind the wall", {0, 0, -4}, {0, 0, 12}, 20.0f, true},
      {"every spot farther than viewRadius from the target", {0, 0, -4}, {0, 0, 12}, 5.0f, false},
      // The enemy stands beyond the target: every hidden spot lies past the target in its direction.
      {"reaching the spots means walking past the target", {0, 0, 30}, {0, 0, 12}, 20.0f, false},
      {"target between the enemy and the wall: the hidden spots lie past it", {0, 0, -6}, {0, 0, -3}, 20.0f, false},
  };
  Cover("Wall", {0, 0.5f, 5}, {4, 1, 0.6f});
  CoverLookup* lookup = Lookup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoverQuery q = Query(c.enemy, c.target);
    q.viewRadius = c.viewRadius;
    const CoverChoice choice = lookup->GetBestCoverSpot(q);
    EXPECT_EQ(!IsNoPoint(choice.spot), c.found);
    if (!c.found) { EXPECT_EQ(choice.coverHash, -1); }
    if (c.found) {
      EXPECT_LE(SqrMagnitude(c.target - choice.spot), c.viewRadius * c.viewRadius);
      EXPECT_FALSE(CoverLookup::TargetInPath(c.enemy, choice.spot, c.target, q.viewAngle / 4.0f));
    }
  }
}

TEST(CoverTargetInPath, ConeAndDistance) {
  struct Case {
    const char* what;
    Vec3 spot, target;
    float angle;
    bool inPath;
  };
  const Case cases[] = {
      {"target straight ahead, nearer than the spot", {0, 0, 10}, {0, 0, 5}, 30.0f, true},
      {"target straight ahead, farther than the spot", {0, 0, 5}, {0, 0, 10}, 30.0f, false},
      {"target as far as the spot counts", {0, 0, 5}, {0, 0, 5}, 30.0f, true},
      {"target 45 degrees off a 30 degree cone", {0, 0, 10}, {3, 0, 3}, 30.0f, false},
      {"target 45 degrees off a 50 degree cone", {0, 0, 10}, {3, 0, 3}, 50.0f, true},
      {"target on the origin: no direction, angle 0", {0, 0, 10}, {0, 0, 0}, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CoverLookup::TargetInPath({0, 0, 0}, c.spot, c.target, c.angle), c.inPath);
  }
}

}  // namespace
