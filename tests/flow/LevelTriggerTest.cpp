// Course triggers and gates: "ToggleLevel" once on entry and "CheckLevel" on every physics step inside, both
// sent upward, only for colliders tagged "Player"; the gate opens once and lights its hint while checked.
#include <gtest/gtest.h>

#include <string>

#include "flow/CourseGate.h"
#include "flow/LevelTrigger.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// Counts the trigger's messages where the course's level handler would take them.
class TriggerReceiver : public Component {
public:
  int toggles = 0;
  int checks = 0;
  void ToggleLevel() { ++toggles; }
  void CheckLevel() { ++checks; }
  static void Describe(TypeBuilder<TriggerReceiver>& t) {
    t.Method("ToggleLevel", &TriggerReceiver::ToggleLevel).Method("CheckLevel", &TriggerReceiver::CheckLevel);
  }
};

class LevelTriggerTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    RegisterComponent<TriggerReceiver>("TestTriggerReceiver");
    World& w = World::Get();
    SceneObject* course = w.CreateObject("Course");
    receiver = course->AddComponent<TriggerReceiver>();
    SceneObject* section = w.CreateObject("Section");
    section->transform().SetParent(&course->transform());
    SceneObject* zone = w.CreateObject("Trigger");
    zone->transform().SetParent(&section->transform());
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    zone->AddComponent<LevelTrigger>();
  }
  // A kinematic body with a capsule that walks along +Z through the trigger at z = 0, one step per frame.
  SceneObject* Walker(const std::string& tag) {
    SceneObject* o = World::Get().CreateObject(tag + " walker");
    o->tag = tag;
    o->transform().SetPosition({0, 0, -3});
    o->AddComponent<CapsuleCollider>()->radius = 0.3f;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
    return o;
  }
  // Frames of one physics step (0.02 s) each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(0.02f);
  }
  TriggerReceiver* receiver = nullptr;
};

TEST_F(LevelTriggerTest, PlayerEntersOnceAndIsCheckedEveryStepInside) {
  SceneObject* player = Walker("Player");
  Steps(5);
  EXPECT_EQ(receiver->toggles, 0);
  player->transform().SetPosition({0, 0, 0});
  Steps(10);
  EXPECT_EQ(receiver->toggles, 1) << "entered once";
  EXPECT_GE(receiver->checks, 9) << "one check per physics step while inside";
  EXPECT_LE(receiver->checks, 10);
  const int checksInside = receiver->checks;
  player->transform().SetPosition({0, 0, 10});
  Steps(10);
  EXPECT_EQ(receiver->checks, checksInside) << "no checks once outside";
  EXPECT_EQ(receiver->toggles, 1);
}

TEST_F(LevelTriggerTest, OtherTagsAreIgnored) {
  for (const char* tag : {"Enemy", "Untagged", "GameController"}) {
    SCOPED_TRACE(tag);
    SceneObject* other = Walker(tag);
    other->transform().SetPosition({0, 0, 0});
    Steps(5);
    EXPECT_EQ(receiver->toggles, 0);
    EXPECT_EQ(receiver->checks, 0);
    World::Get().Destroy(other);
    World::Get().Step(0.02f);
  }
}

TEST_F(LevelTriggerTest, GateOpensOnceSinksItsDoorAndLightsTheHintWhileChecked) {
  World& w = World::Get();
  SceneObject* gateObject = w.CreateObject("Gate");
  SceneObject* door = w.CreateObject("Door");
  door->transform().SetPosition({0, 1.5f, 0});
  auto* doorBox = door->AddComponent<BoxCollider>();
  SceneObject* hint = w.CreateObject("Hint");
  auto* gate = gateObject->AddComponent<CourseGate>();
  gate->door = door;
  gate->hint = hint;
  gate->openDepth = 3.0f;
  gate->openSeconds = 0.5f;
  gate->OnCreate();  // the references were set after creation
  EXPECT_FALSE(hint->activeSelf());

  gate->CheckLevel();
  w.Step(0.02f);
  EXPECT_TRUE(hint->activeSelf());
  for (int i = 0; i < 10; ++i) w.Step(0.02f);
  EXPECT_FALSE(hint->activeSelf()) << "the hint goes out once the checks stop";

  gate->ToggleLevel();
  gate->ToggleLevel();
  EXPECT_TRUE(gate->isOpen);
  EXPECT_FALSE(doorBox->enabled()) << "an open door no longer stops shots";
  for (int i = 0; i < 40; ++i) w.Step(0.02f);
  EXPECT_NEAR(door->transform().position().y, -1.5f, 1e-4f);
}

}  // namespace
