// The senses' target index answers as a physics overlap query would: the same colliders, in the same
// order, for boxes (turned and scaled), spheres, capsules and meshes on the target layers, while colliders
// on other layers, disabled ones and triggers the query skips stay out.
#include <gtest/gtest.h>

#include <vector>

#include "enemy_ai/TargetIndex.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "tests/enemy_ai/AiTestFixture.h"

using namespace peek;
using namespace peek::testing;

namespace {

class TargetIndexTest : public AiWorld {
protected:
  void SetUp() override {
    AiWorld::SetUp();
    World& w = World::Get();
    SceneObject* box = MakeBox("Box", {3, 1, 2}, {1, 2, 3}, kPlayerLayer);
    box->transform().SetRotation(Euler(0, 35, 10));
    box->transform().SetLocalScale({1.5f, 1, 0.5f});
    SceneObject* ball = w.CreateObject("Ball");
    ball->layer = kPlayerLayer;
    ball->transform().SetPosition({-4, 1, 5});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->radius = 0.8f;
    sphere->center = {0, 0.5f, 0};
    SceneObject* ramp = w.CreateObject("Ramp");
    ramp->layer = kPlayerLayer;
    ramp->transform().SetPosition({0, 0, -6});
    ramp->AddComponent<MeshCollider>()->boxes = {{0, 0.5f, 0, 4, 1, 2}};
    SceneObject* wall = MakeBox("Wall", {0, 1, 3}, {4, 2, 0.3f}, kCoverLayer);  // not a target layer
    SceneObject* off = MakeBox("Off", {1, 1, 1}, {1, 1, 1}, kPlayerLayer);
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    (void)wall;
    Physics::SyncTransforms();
    Frames(1);
  }
  static std::vector<Collider*> Query(const Vec3& c, float r) {
    return Physics::OverlapSphere(c, r, 1u << kPlayerLayer);
  }
};

TEST_F(TargetIndexTest, AnswersAsTheOverlapQuery) {
  Random::Seed(11);
  std::vector<Collider*> fromIndex;
  int nonEmpty = 0;
  for (int i = 0; i < 400; ++i) {
    const Vec3 c{Random::Range(-10.0f, 10.0f), Random::Range(-1.0f, 3.0f), Random::Range(-10.0f, 12.0f)};
    const float r = Random::Range(0.0f, 6.0f);
    EnemyAI::TargetIndex::Overlapping(c, r, 1u << kPlayerLayer, fromIndex);
    const std::vector<Collider*> expected = Query(c, r);
    ASSERT_EQ(fromIndex, expected) << "sphere at " << c.x << ", " << c.y << ", " << c.z << " radius " << r;
    nonEmpty += !expected.empty();
  }
  EXPECT_GT(nonEmpty, 40) << "the spheres must reach the targets often enough to compare answers";
}

TEST_F(TargetIndexTest, FollowsMovesAtOnceAndNewTargetsFromTheNextFrame) {
  std::vector<Collider*> found;
  SceneObject* ball = World::Get().Find("Ball");
  ball->transform().SetPosition({20, 1, 20});  // moved within the frame: seen where it is now
  EnemyAI::TargetIndex::Overlapping({20, 1, 20}, 1.0f, 1u << kPlayerLayer, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->owner(), ball);

  SceneObject* late = MakeBox("Late", {-20, 1, -20}, {1, 1, 1}, kPlayerLayer);
  Physics::SyncTransforms();
  EnemyAI::TargetIndex::Overlapping({-20, 1, -20}, 1.0f, 1u << kPlayerLayer, found);
  EXPECT_TRUE(found.empty()) << "made during this frame";
  Frames(1);
  EnemyAI::TargetIndex::Overlapping({-20, 1, -20}, 1.0f, 1u << kPlayerLayer, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->owner(), late);

  late->SetActive(false);
  EnemyAI::TargetIndex::Overlapping({-20, 1, -20}, 1.0f, 1u << kPlayerLayer, found);
  EXPECT_TRUE(found.empty()) << "an inactive target is not sensed, even within the frame";
}

// A crowd of targets over a wide field takes the cell lookup: still the query's answer, in its order, also
// for targets that moved a step within the frame and across cell borders.
TEST_F(TargetIndexTest, ManyTargetsOverAWideFieldAnswerAsTheQuery) {
  World& w = World::Get();
  Random::Seed(5);
  std::vector<SceneObject*> crowd;
  for (int i = 0; i < 60; ++i) {
    const Vec3 at{Random::Range(-60.0f, 60.0f), 1.0f, Random::Range(-60.0f, 60.0f)};
    if (i % 2) {
      crowd.push_back(MakeBox("Crate " + std::to_string(i), at, {1, 2, 1}, kPlayerLayer));
    } else {
      SceneObject* o = w.CreateObject("Body " + std::to_string(i));
      o->layer = kPlayerLayer;
      o->transform().SetPosition(at);
      auto* capsule = o->AddComponent<CapsuleCollider>();
      capsule->radius = 0.4f;
      capsule->height = 1.8f;
      crowd.push_back(o);
    }
  }
  Physics::SyncTransforms();
  Frames(1);
  std::vector<Collider*> fromIndex;
  int nonEmpty = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 300; ++i) {
      const Vec3 c{Random::Range(-70.0f, 70.0f), Random::Range(-1.0f, 3.0f), Random::Range(-70.0f, 70.0f)};
      const float r = Random::Range(0.0f, 30.0f);
      EnemyAI::TargetIndex::Overlapping(c, r, 1u << kPlayerLayer, fromIndex);
      const std::vector<Collider*> expected = Query(c, r);
      ASSERT_EQ(fromIndex, expected) << "round " << round << " sphere at " << c.x << ", " << c.z << " radius " << r;
      nonEmpty += !expected.empty();
    }
    // Every target takes a step (up to 1.4 m) within the frame, after the index was built.
    for (SceneObject* o : crowd)
      o->transform().SetPosition(o->transform().position() +
                                 Vec3{Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f)});
    Physics::SyncTransforms();
  }
  EXPECT_GT(nonEmpty, 200);
}

TEST_F(TargetIndexTest, TouchesSphereSkipsTriggersAsTheQueryDoes) {
  SceneObject* zone = World::Get().CreateObject("Zone");
  zone->layer = kPlayerLayer;
  auto* trigger = zone->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  Physics::SyncTransforms();
  EXPECT_TRUE(trigger->TouchesSphere({0, 0, 0.9f}, 0.5f)) << "queries hit triggers by default";
  EXPECT_FALSE(trigger->TouchesSphere({0, 0, 0.9f}, 0.5f, QueryTriggers::Ignore));
  EXPECT_FALSE(trigger->TouchesSphere({0, 0, 2.0f}, 0.5f));
  trigger->SetEnabled(false);
  EXPECT_FALSE(trigger->TouchesSphere({0, 0, 0}, 5.0f)) << "a disabled collider is not in physics";
}

}  // namespace
