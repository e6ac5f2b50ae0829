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
