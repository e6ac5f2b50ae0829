// Ray casts, sphere casts and overlaps: exact hit geometry, layer masks, the trigger rule and result order.
#include <cmath>

#include "tests/physics/PhysicsTestSupport.h"

namespace peek::test {
namespace {

using PhysicsQuery = PhysicsFixture;

// One row of the table below. `dir` need not have unit length, while `distance` is in world units:
// the off-centre sphere row passes {0, 0, 2} and still expects 9.2.
struct RayCase {
  const char* name;
  ShapeKind kind;
  Vec3 objPos;
  Vec3 objScale;
  Vec3 param;  // box: size; sphere: (radius); capsule: (radius, height, direction)
  Vec3 origin, dir;
  Vec3 point, normal;
  float distance;
};

TEST_F(PhysicsQuery, RayHitsPrimitivesAtExactPointAndNormal) {
  // The expected numbers follow from the shapes. Size 1 at scale 2 puts the box top at y = 1, so a
  // ray from y = 10 travels 9. At x = 0.6 a unit sphere is sqrt(1 - 0.36) = 0.8 deep, so the ray
  // enters at 10 - 0.8 = 9.2. A capsule's height includes its caps: height 3 ends at y = 1.5,
  // which is 3.5 below y = 5, and height 4 along X starts at x = -2.
  const RayCase cases[] = {
      {"box face", ShapeKind::Box, {0, 0, 5}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, -1}, 4},
      {"scaled box from above", ShapeKind::Box, {1, 0, 0}, {2, 2, 2}, {1, 1, 1}, {1.5f, 10, 0.25f}, {0, -1, 0},
       {1.5f, 1, 0.25f}, {0, 1, 0}, 9},
      {"sphere off-centre", ShapeKind::Sphere, {0, 0, 10}, {1, 1, 1}, {1, 0, 0}, {0.6f, 0, 0}, {0, 0, 2},
       {0.6f, 0, 9.2f}, {0.6f, 0, -0.8f}, 9.2f},
      {"capsule side", ShapeKind::Capsule, {3, 0, 0}, {1, 1, 1}, {0.5f, 3, 1}, {0, 1, 0}, {1, 0, 0}, {2.5f, 1, 0},
       {-1, 0, 0}, 2.5f},
      {"capsule cap", ShapeKind::Capsule, {3, 0, 0}, {1, 1, 1}, {0.5f, 3, 1}, {3, 5, 0}, {0, -1, 0}, {3, 1.5f, 0},
       {0, 1, 0}, 3.5f},
      {"capsule along X, end cap", ShapeKind::Capsule, {0, 0, 0}, {1, 1, 1}, {0.5f, 4, 0}, {-10, 0, 0}, {1, 0, 0},
       {-2, 0, 0}, {-1, 0, 0}, 8},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each row from a fresh world, so a target left from an earlier row cannot take the
    // hit.
    World::Reset();
    InitPhysics(PlatformOptions{}, nullptr);
    SceneObject* o = World::Get().CreateObject("Target");
    o->transform().SetPosition(c.objPos);
    o->transform().SetLocalScale(c.objScale);
    Collider* col = nullptr;
    if (c.kind == ShapeKind::Box) {
      auto* b = o->AddComponent<BoxCollider>();
      b->size = c.param;
      col = b;
    } else if (c.kind == ShapeKind::Sphere) {
      auto* s = o->AddComponent<SphereCollider>();
      s->radius = c.param.x;
      col = s;
    } else {
      auto* k = o->AddComponent<CapsuleCollider>();
      k->radius = c.param.x;
      k->height = c.param.y;
      k->direction = static_cast<int>(c.param.z);
      col = k;
    }
    // The shape fields were set after AddComponent, so they are synced before the first query.
    Physics::SyncTransforms();
    auto hit = Physics::Raycast(c.origin, c.dir, 100.0f);
    // A miss must stop the test here, because the lines below dereference the optional. It also
    // ends the whole table, so later rows do not run.
    ASSERT_TRUE(hit.has_value());
    ExpectNear(hit->point, c.point, 1e-4f, "point");
    ExpectNear(hit->normal, c.normal, 1e-4f, "normal");
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_EQ(hit->collider, col);
    EXPECT_EQ(hit->object, o);
    // Too short to reach it, or pointing away: nothing.
    EXPECT_FALSE(Physics::Raycast(c.origin, c.dir, c.distance - 0.01f).has_value());
    EXPECT_FALSE(Physics::Raycast(c.origin, -c.dir, 100.0f).has_value());
  }
}

// The 4 m cube spans -2 to 2 around the ray's origin. Neither the start inside it nor the way out
// at z = 2 counts as a hit, so the first hit is the front face of Far at 10 - 1 = 9.
TEST_F(PhysicsQuery, RayStartingInsideAColliderPassesThroughIt) {
  Box("Around", {0, 0, 0}, {4, 4, 4});
  SceneObject* far = Box("Far", {0, 0, 10}, {2, 2, 2});
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, far);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
}

// Three boxes stand in line on layers 8, ignore-raycast and 0, so the mask alone decides which one
// a ray reports first.
TEST_F(PhysicsQuery, LayerMaskSkipsExcludedLayers) {
  ASSERT_TRUE(Layers::Define(8, "Cover"));
  SceneObject* front = Box("Front", {0, 0, 3}, {2, 2, 0.5f}, 8);
  SceneObject* ignored = Box("Ignored", {0, 0, 5}, {2, 2, 0.5f}, kIgnoreRaycastLayer);
  SceneObject* back = Box("Back", {0, 0, 8}, {2, 2, 0.5f}, 0);
  auto all = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, kAllLayers);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->object, front);
  // Clearing bit 8 removes Front, and the default mask already leaves out Ignored, so Back is the
  // first box left.
  auto noCover = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, kDefaultRaycastLayers & ~(1u << 8));
  ASSERT_TRUE(noCover);
  EXPECT_EQ(noCover->object, back) << "\"Ignore Raycast\" is outside the default ray-cast layers";
  auto onlyIgnored = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, 1u << kIgnoreRaycastLayer);
  ASSERT_TRUE(onlyIgnored);
  EXPECT_EQ(onlyIgnored->object, ignored);
  // The layer is read at query time.
  back->layer = 8;
  // Mask 1u is layer 0 alone. Back was the only box there, and no sync comes between the layer
  // change and this query.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, 1u));
  // The sphere reaches from z = -3 to z = 9, so all three boxes overlap it by geometry. The mask
  // drops Ignored, and the other two come back in creation order.
  auto overlap = Physics::OverlapSphere({0, 0, 3}, 6.0f, 1u << 8);
  ASSERT_EQ(overlap.size(), 2u);
  EXPECT_EQ(&overlap[0]->owner(), front);
  EXPECT_EQ(&overlap[1]->owner(), back);
}

// A query that names a QueryTriggers value overrides the global rule; one that leaves it out
// follows the rule. The trigger stands in front of the wall, so the object hit shows which
// applied.
TEST_F(PhysicsQuery, TriggersAreHitUnlessAQueryOrTheGlobalRuleSaysOtherwise) {
  SceneObject* trig = Box("Trigger", {0, 0, 3}, {2, 2, 2});
  trig->GetComponent<BoxCollider>()->isTrigger = true;
  // Box() synced the collider before isTrigger was set, so the change needs a sync of its own.
  Physics::SyncTransforms();
  SceneObject* wall = Box("Wall", {0, 0, 8}, {2, 2, 2});
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f)->object, trig);
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, kAllLayers, QueryTriggers::Ignore)->object, wall);
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f)->object, wall);
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, kAllLayers, QueryTriggers::Collide)->object, trig);
  // This sphere sits at the trigger's centre and ends at z = 3.5, far short of the wall's face at
  // z = 7, so the count depends on the trigger alone.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.5f).size(), 0u);
  Physics::SetQueriesHitTriggers(true);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.5f).size(), 1u);
}

TEST_F(PhysicsQuery, SphereCastTouchesABoxEdgeExactly) {
  Box("Box", {0, 0, 5}, {2, 2, 2});
  // Centre passes 0.2 m outside the face at x = 1: it meets the edge (x = 1, z = 4) when 0.5 m away from it.
  auto hit = Physics::SphereCast({1.2f, 0, 0}, 0.5f, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(hit);
  // The centre is 0.2 to the side of the edge and touches it at 0.5, which leaves sqrt(0.21),
  // about 0.458, along Z. The centre therefore stops at about z = 3.542.
  float expected = 4.0f - std::sqrt(0.25f - 0.04f);
  EXPECT_NEAR(hit->distance, expected, 1e-4f);
  ExpectNear(hit->point, {1, 0, 4}, 1e-4f, "point");
  // The normal points from the contact to the sphere's centre at the moment of touching: (1.2 - 1,
  // 0, 3.542 - 4).
  ExpectNear(hit->normal, glm::normalize(Vec3(0.2f, 0, -std::sqrt(0.25f - 0.04f))), 1e-4f, "normal");
  // A plain ray along the same line misses.
  EXPECT_FALSE(Physics::Raycast({1.2f, 0, 0}, {0, 0, 1}, 20.0f));
}

TEST_F(PhysicsQuery, SphereCastAllReportsEachColliderOnceByDistanceThenCreationOrder) {
  // Right and Left mirror each other with inner faces at x = 1 and x = -1. Both are touched when
  // the centre has travelled 5.5 - sqrt(1.25² - 1²) = 4.75, a true tie that only creation order
  // can settle.
  SceneObject* right = Box("Right", {1.5f, 0, 6}, {1, 1, 1});  // created first
  SceneObject* left = Box("Left", {-1.5f, 0, 6}, {1, 1, 1});
  SceneObject* nearBall = Sphere("Near", {0, 0, 3}, 0.5f);
  SceneObject* farBox = Box("Far", {0, 0, 12}, {4, 4, 1});
  // Its near face is at x = 5.5, well outside the swept radius of 1.25, so it must not add a fifth
  // hit.
  Box("Outside", {6, 0, 6}, {1, 1, 1});
  // Repeated so that an order which changes from call to call shows up.
  for (int run = 0; run < 3; ++run) {
    auto hits = Physics::SphereCastAll({0, 0, 0}, 1.25f, {0, 0, 1}, 30.0f);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].object, nearBall);
    EXPECT_EQ(hits[1].object, right) << "equal distances keep creation order";
    EXPECT_EQ(hits[2].object, left);
    EXPECT_EQ(hits[3].object, farBox);
    // A sweep's distance is how far the centre moves, so both radii come off: 3 - 0.5 - 1.25 =
    // 1.25.
    EXPECT_NEAR(hits[0].distance, 3.0f - 0.5f - 1.25f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, hits[2].distance, 1e-6f);
    EXPECT_NEAR(hits[3].distance, 11.5f - 1.25f, 1e-4f);
  }
  // Into a vector the caller keeps: the same hits, the old ones replaced, the room kept for the next frame.
  std::vector<RaycastHit> kept(7);
  // The vector starts with seven stale entries; a size of 4 afterwards shows that the call
  // replaces them and does not append.
  Physics::SphereCastAll(kept, {0, 0, 0}, 1.25f, {0, 0, 1}, 30.0f);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0].object, nearBall);
  EXPECT_EQ(kept[3].object, farBox);
  // Read before the sweep that finds nothing, so the comparison below shows that an empty result
  // clears the vector without giving up its storage.
  const std::size_t room = kept.capacity();
  Physics::SphereCastAll(kept, {0, 0, 0}, 1.25f, {0, 0, -1}, 30.0f);
  EXPECT_TRUE(kept.empty()) << "nothing behind";
  EXPECT_EQ(kept.capacity(), room);
  auto first = Physics::SphereCast({0, 0, 0}, 1.25f, {0, 0, 1}, 30.0f);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->object, nearBall);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 1.25f, {0, 0, -1}, 30.0f)) << "a miss after a hit reads as none";
  // A ray has no width, so it passes between the inner faces at x = 1 and x = -1 and meets only
  // Near and Far.
  auto rays = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 30.0f);
  ASSERT_EQ(rays.size(), 2u);
  EXPECT_EQ(rays[0].object, nearBall);
  EXPECT_EQ(rays[1].object, farBox);
}

TEST_F(PhysicsQuery, OverlapSphereReturnsTouchingCollidersInCreationOrder) {
  ASSERT_TRUE(Layers::Define(9, "Enemy"));
  SceneObject* a = Sphere("A", {2.4f, 0, 0}, 0.5f, 9);    // 1.9 from the surface: touches r = 2
  Sphere("B", {2.6f, 0, 0}, 0.5f, 9);                    // 2.1: just out
  SceneObject* c = Box("C", {0, 0, -2.5f}, {1, 1, 1}, 9);  // face at 2.0: touches
  Box("D", {0, 0, 1}, {1, 1, 1}, 0);                       // inside but another layer
  auto found = Physics::OverlapSphere({0, 0, 0}, 2.0f, 1u << 9);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(&found[0]->owner(), a);
  EXPECT_EQ(&found[1]->owner(), c);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 2.0f, 1u << 9));
  // At radius 1.8 the nearest points on layer 9, 1.9 away on A and 2.0 on C, are both out of
  // reach. D is inside but masked out.
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.8f, 1u << 9));
  // With the mask left out D counts as well, giving A, C and D; B is still 0.1 too far away.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f).size(), 3u);
}

TEST_F(PhysicsQuery, DisabledCollidersAndDestroyedObjectsAreNotHit) {
  SceneObject* box = Box("Box", {0, 0, 5}, {2, 2, 2});
  auto* col = box->GetComponent<BoxCollider>();
  // No sync follows this or the other switches below, so a query must respect the current enabled
  // and active state by itself.
  col->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
  col->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
  box->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
  box->SetActive(true);
  World::Get().Destroy(box);
  // The hit is checked only after a frame has run; the test says nothing about the time between
  // Destroy and this step.
  World::Get().Step(0.016f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
}

TEST_F(PhysicsQuery, QueriesSeeMovesAtOnceAndShapeChangesByTheNextPhase) {
  SceneObject* box = Box("Box", {0, 0, 5}, {2, 2, 2});
  // Lets the box go through a whole frame at rest, so that the move below is its first.
  World::Get().Step(0.016f);
  box->transform().SetPosition({0, 0, 10});
  Physics::SyncTransforms();  // first move of a collider that had never moved
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f)->distance, 9.0f, 1e-4f);
  World::Get().Step(0.016f);
  // Once it has moved it is checked before every query.
  box->transform().SetPosition({0, 0, 20});
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f)->distance, 19.0f, 1e-4f);
  // A shape edit is seen once a frame phase, or at once after SyncTransforms: queries do not re-read every
  // shape that may have been edited, which would cost every query a walk of every moving collider.
  box->GetComponent<BoxCollider>()->size = {2, 2, 6};
  // Depth 6 puts the front face at 20 - 3 = 17; the old depth of 2 would still give 19.
  Physics::SyncTransforms();
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f)->distance, 17.0f, 1e-4f);
  Bounds b = box->GetComponent<BoxCollider>()->bounds();
  ExpectNear(b.center, {0, 0, 20}, 1e-4f, "bounds centre");
  // Extents are half sizes, so {2, 2, 6} becomes {1, 1, 3}.
  ExpectNear(b.extents, {1, 1, 3}, 1e-3f, "bounds extents");
  box->GetComponent<BoxCollider>()->size = {2, 2, 2};
  // No explicit sync this time: the frame itself has to pick up the size, which brings the front
  // face back to 19.
  World::Get().Step(0.016f);
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f)->distance, 19.0f, 1e-4f) << "the next frame sees it";
}

TEST_F(PhysicsQuery, MeshColliderFromBoxesIsHitOnItsSurface) {
  SceneObject* o = World::Get().CreateObject("Level");
  o->transform().SetPosition({0, 1, 0});
  auto* mesh = o->AddComponent<MeshCollider>();
  // Each entry is a centre followed by a full size, in the object's space. The floor's top is at
  // -0.5 + 0.5 = 0, which the object's position lifts to y = 1. The block's front face is at 5 - 1
  // = 4.
  mesh->boxes = {{0, -0.5f, 0, 20, 1, 20}, {0, 1, 5, 2, 2, 2}};
  // Called once the list is complete and before the sync, so the sync works from the finished
  // boxes.
  mesh->MarkChanged();
  Physics::SyncTransforms();
  auto floor = Physics::Raycast({3, 10, 3}, {0, -1, 0}, 50.0f);
  ASSERT_TRUE(floor);
  ExpectNear(floor->point, {3, 1, 3}, 1e-4f, "floor");
  ExpectNear(floor->normal, {0, 1, 0}, 1e-4f, "floor normal");
  auto block = Physics::Raycast({0, 2, 0}, {0, 0, 1}, 50.0f);
  ASSERT_TRUE(block);
  EXPECT_NEAR(block->distance, 4.0f, 1e-4f);
  // The centre stops one radius above the floor, at y = 1.5, after 10 - 1.5 = 8.5.
  auto sweep = Physics::SphereCast({3, 10, 3}, 0.5f, {0, -1, 0}, 50.0f);
  ASSERT_TRUE(sweep);
  EXPECT_NEAR(sweep->distance, 8.5f, 1e-4f);
  // The centre is 0.4 above the floor here and 0.6 in the next check, either side of the 0.5
  // radius.
  EXPECT_TRUE(Physics::CheckSphere({3, 1.4f, 3}, 0.5f));
  EXPECT_FALSE(Physics::CheckSphere({3, 1.6f, 3}, 0.5f));
}

TEST_F(PhysicsQuery, BadArgumentsHitNothing) {
  // A box stands in the way of the rays, so a miss below comes from the bad argument and not from
  // an empty scene.
  Box("Box", {0, 0, 5}, {2, 2, 2});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 10.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
  EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, 10.0f));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, 10.0f));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
  // The counterpart to the rejected calls: an infinite range and a direction of length 7 are both
  // valid.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, std::numeric_limits<float>::infinity()));
}

// A line drawn without a duration is gone after the next step. The 0.5 s line outlives the first
// 0.1 s step and is gone once 0.6 s have passed.
TEST_F(PhysicsQuery, DebugLinesAreKeptForTheirDurationOnly) {
  Physics::DrawRay({0, 0, 0}, {0, 0, 1});
  Physics::DrawLine({0, 0, 0}, {1, 0, 0}, Color{1, 0, 0, 1}, 0.5f);
  ASSERT_EQ(Physics::DebugLines().size(), 2u);
  World::Get().Step(0.1f);
  ASSERT_EQ(Physics::DebugLines().size(), 1u);
  // The colour tells which of the two lines is left.
  EXPECT_EQ(Physics::DebugLines()[0].color, (Color{1, 0, 0, 1}));
  World::Get().Step(0.5f);
  EXPECT_TRUE(Physics::DebugLines().empty());
  // Five seconds each and no step in between, so no line can expire and the count is held down by
  // the limit alone.
  for (std::size_t i = 0; i < Physics::kMaxDebugLines + 10; ++i) Physics::DrawRay({0, 0, 0}, {0, 1, 0}, {}, 5.0f);
  EXPECT_EQ(Physics::DebugLines().size(), Physics::kMaxDebugLines);
}

}  // namespace
}  // namespace peek::test
