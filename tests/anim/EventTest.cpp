// Animation events call a registered method of the object's components at their normalised time,
// once per pass of the state.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "tests/anim/AnimTestController.h"

namespace peek {
namespace {

using testing_anim::AnimFixture;

struct ReloadListener : Component {
  int calls = 0;
  std::vector<double> times;
  int lastArg = 0;
  void EndReloadWeapon() {
    ++calls;
    times.push_back(Time::time());
  }
  void Count(int n) { lastArg = n; }
  static void Describe(TypeBuilder<ReloadListener>& t) {
    t.Method("EndReloadWeapon", &ReloadListener::EndReloadWeapon).Method("Count", &ReloadListener::Count);
  }
};

constexpr const char* kEvents = R"({
  "parameters": [],
  "layers": [{"states": [
    {"name": "Loop", "duration": 1, "loop": true, "events": [{"time": 0.5, "method": "EndReloadWeapon"}]},
    {"name": "Once", "duration": 1, "loop": false, "events": [{"time": 0.5, "method": "EndReloadWeapon"},
                                                               {"time": 0.0, "method": "Count", "argument": 7}]},
    {"name": "Orphan", "duration": 1, "events": [{"time": 0.2, "method": "NobodyHasThis"}]}]}]})";

class AnimEvents : public AnimFixture {
protected:
  void SetUp() override {
    AnimFixture::SetUp();
    RegisterComponent<ReloadListener>("ReloadListener");
    listener = character->AddComponent<ReloadListener>();
  }
  ReloadListener* listener = nullptr;
};

TEST_F(AnimEvents, FiresAtItsTimeOncePerPass) {
  Animator* a = MakeAnimator(kEvents);
  Run(4);  // 0.4
  EXPECT_EQ(listener->calls, 0);
  Run(2);  // 0.6
  EXPECT_EQ(listener->calls, 1);
  Run(8);  // 1.4
  EXPECT_EQ(listener->calls, 1);
  Run(2);  // 1.6: second pass
  EXPECT_EQ(listener->calls, 2);
  ASSERT_EQ(listener->times.size(), 2u);
  EXPECT_NEAR(listener->times[0], 0.5, 0.1 + 1e-6);
  EXPECT_NEAR(listener->times[1], 1.5, 0.1 + 1e-6);
  (void)a;
}

TEST_F(AnimEvents, LongFrameCrossingSeveralPassesFiresOncePerPass) {
  MakeAnimator(kEvents);
  Run(1, 3.2f);  // passes 0, 1 and 2 each cross their 0.5
  EXPECT_EQ(listener->calls, 3);
}

TEST_F(AnimEvents, OneShotStateFiresOnlyInItsFirstPassAndPassesArguments) {
  Animator* a = MakeAnimator(kEvents);
  a->Play("Once");
  Run(1);
  EXPECT_EQ(listener->lastArg, 7);  // the time-0 event fires when the state starts
  Run(30);  // 3 s: the state holds its last pass
  EXPECT_EQ(listener->calls, 1);
}

TEST_F(AnimEvents, EventWithoutReceiverIsOneErrorPerFiring) {
  Animator* a = MakeAnimator(kEvents);
  a->Play("Orphan");
  LogCapture cap;
  Run(3);
  EXPECT_EQ(cap.Count("\"NobodyHasThis\" has no receiver"), 1);
}

// A receiver switched off (as a soldier's behaviours are at his death) is not called, and that is no fault:
// no error line. Switched on again it receives the next pass.
TEST_F(AnimEvents, DisabledComponentDoesNotReceiveAndIsNoError) {
  MakeAnimator(kEvents);
  listener->SetEnabled(false);
  LogCapture cap;
  Run(6);
  EXPECT_EQ(listener->calls, 0);
  EXPECT_FALSE(cap.Contains("has no receiver"));
  listener->SetEnabled(true);
  Run(10);
  EXPECT_EQ(listener->calls, 1);
}

// A state far shorter than a frame, on a long frame: events fire a bounded number of times and the
// exit-time test ends, even once the state's time is beyond what a float can count in single passes.
TEST_F(AnimEvents, VeryShortLoopingStateOnALongFrameStaysBounded) {
  MakeAnimator(R"({"layers": [
    {"states": [{"name": "Blink", "duration": 0.0001, "loop": true,
                 "events": [{"time": 0.5, "method": "EndReloadWeapon"}]}]},
    {"states": [{"name": "Spin", "duration": 0.0001, "loop": true,
                 "transitions": [{"to": "Rest", "hasExitTime": true, "exitTime": 0.5}]},
                {"name": "Rest", "duration": 1}]}]})");
  Run(1, 2000.0f);  // 2e7 passes
  EXPECT_GE(listener->calls, 1);
  EXPECT_LE(listener->calls, 16);
  Run(1);
  EXPECT_TRUE(character->GetComponent<Animator>()->GetCurrentStateInfo(1).IsName("Rest"));
}

struct AnimatorSwitch : Component {
  static inline Animator* target = nullptr;
  static inline float timeAtSwitch = -1.0f;
  void SwitchOff() {
    timeAtSwitch = target->GetCurrentStateInfo(0).normalizedTime;
    target->SetEnabled(false);
  }
  static void Describe(TypeBuilder<AnimatorSwitch>& t) { t.Method("SwitchOff", &AnimatorSwitch::SwitchOff); }
};

// An event that switches off another character's Animator stops it in the same frame.
TEST_F(AnimEvents, AnimatorDisabledByAnEarlierEventDoesNotAdvance) {
  RegisterComponent<AnimatorSwitch>("AnimatorSwitch");
  character->AddComponent<AnimatorSwitch>();
  MakeAnimator(R"({"layers": [{"states": [{"name": "Loop", "duration": 1,
                   "events": [{"time": 0.5, "method": "SwitchOff"}]}]}]})");
  SceneObject* other = World::Get().CreateObject("Enemy");
  Animator* b = other->AddComponent<Animator>();
  b->skeleton = "";
  std::string err;
  b->controller = ControllerRef{"b.json", AnimatorController::Parse(nlohmann::json::parse(
                                              R"({"layers": [{"states": [{"name": "Idle", "duration": 1}]}]})"),
                                          "b.json", &err)};
  AnimatorSwitch::target = b;
  Run(8);  // the event fires half-way, before the second Animator's turn in that frame
  EXPECT_FALSE(b->enabled());
  EXPECT_GT(AnimatorSwitch::timeAtSwitch, 0.3f);
  EXPECT_EQ(b->GetCurrentStateInfo(0).normalizedTime, AnimatorSwitch::timeAtSwitch);
}

}  // namespace
}  // namespace peek
