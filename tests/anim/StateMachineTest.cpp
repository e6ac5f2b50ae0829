// The controller state machine: transitions on conditions and exit times, state-name tests across a
// cross-fade, triggers and their consumption, and parameters by name and by id.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/anim/AnimTestController.h"

namespace peek {
namespace {

using testing_anim::AnimFixture;

constexpr const char* kLocomotion = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Go", "type": "bool"},
                 {"name": "Weapon", "type": "int", "default": 2}, {"name": "shoot", "type": "trigger"},
                 {"name": "Armed", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "duration": 1, "transitions": [
       {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}], "duration": 0.25},
       {"to": "Fire", "conditions": [{"parameter": "shoot", "mode": "if"}, {"parameter": "Armed", "mode": "if"}]}]},
    {"name": "Run", "duration": 0.5, "transitions": [
       {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.5}], "duration": 0.25}]},
    {"name": "Fire", "duration": 0.5, "loop": false, "transitions": [
       {"to": "Idle", "hasExitTime": true, "exitTime": 1.0}]},
    {"name": "Patrol", "duration": 1, "transitions": [
       {"to": "Idle", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}]}
  ]}]})";

class AnimStateMachine : public AnimFixture {};

TEST_F(AnimStateMachine, ConditionStartsCrossFadeAndStateNameFollowsIt) {
  Animator* a = MakeAnimator(kLocomotion);
  Run(2);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(a->IsInTransition(0));

  a->SetFloat("Speed", 1.0f);
  Run(1);  // the transition starts; during the fade the current state is still the source
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(a->GetCurrentStateInfo(0).IsName("Run"));
  EXPECT_TRUE(a->GetNextStateInfo(0).IsName("Run"));

  Run(3);  // 0.3 s > 0.25 s fade
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Run"));
  EXPECT_FALSE(a->GetNextStateInfo(0).state);

  a->SetFloat("Speed", 0.5f);  // "less 0.5" is strict: 0.5 stays in Run
  Run(3);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Run"));
  EXPECT_FALSE(a->IsInTransition(0));
}

TEST_F(AnimStateMachine, ExitTimeEndsAOneShotStateAfterOnePass) {
  Animator* a = MakeAnimator(kLocomotion);
  a->Play("Fire");
  Run(3, 0.125f);  // 0.375 s of a 0.5 s state (binary-exact steps)
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Fire"));
  EXPECT_EQ(a->GetCurrentStateInfo(0).normalizedTime, 0.75f);
  Run(1, 0.125f);  // reaches 1.0: leaves at once (no fade)
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimStateMachine, LoopingExitTimeIsOfferedOncePerPass) {
  Animator* a = MakeAnimator(kLocomotion);
  a->Play("Patrol");
  Run(7);  // 0.7: this pass's exit point (0.5) went by without "Go"
  a->SetBool("Go", true);
  Run(7);  // up to 1.4: the condition holds, but the exit point of the second pass is not reached
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Patrol"));
  Run(2);  // 1.6 crosses 1.5
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimStateMachine, TriggerWaitsUntilTheTransitionUsingItFires) {
  Animator* a = MakeAnimator(kLocomotion);
  a->SetTrigger("shoot");
  Run(3);  // "Armed" is false: the Fire transition does not fire and leaves the trigger set
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(a->GetBool("shoot"));

  a->SetFloat("Speed", 1.0f);  // another transition fires: it does not use the trigger, which stays
  Run(4);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Run"));
  EXPECT_TRUE(a->GetBool("shoot"));

  a->SetFloat("Speed", 0.0f);
  a->SetBool("Armed", true);
  Run(5);  // a 0.25 s fade back to Idle, then Fire: that transition consumes the trigger
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Fire"));
  EXPECT_FALSE(a->GetBool("shoot"));
  Run(6);  // Fire ends on its exit time; with the trigger spent it does not fire again
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimStateMachine, ResetTriggerWithdrawsIt) {
  Animator* a = MakeAnimator(kLocomotion);
  a->SetBool("Armed", true);
  a->SetTrigger("shoot");
  a->ResetTrigger("shoot");
  Run(2);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimStateMachine, ParametersByNameAndByIdAreTheSame) {
  Animator* a = MakeAnimator(kLocomotion);
  const int speed = Animator::StringToHash("Speed");
  EXPECT_EQ(speed, Animator::StringToHash(std::string("Sp") + "eed"));
  EXPECT_NE(speed, Animator::StringToHash("speed"));
  a->SetFloat(speed, 0.75f);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.75f);
  EXPECT_EQ(a->GetInteger("Weapon"), 2);  // default from the asset
  a->SetInteger(Animator::StringToHash("Weapon"), 1);
  EXPECT_EQ(a->GetInteger("Weapon"), 1);
  a->SetBool("Go", true);
  EXPECT_TRUE(a->GetBool(Animator::StringToHash("Go")));
}

TEST_F(AnimStateMachine, UnknownOrMistypedParameterWarnsOnceAndChangesNothing) {
  Animator* a = MakeAnimator(kLocomotion);
  LogCapture cap;
  for (int i = 0; i < 5; ++i) a->SetFloat("Sped", 1.0f);
  a->SetBool("Speed", true);  // a float parameter
  EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 2);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
  EXPECT_TRUE(cap.Contains("another type"));
}

TEST_F(AnimStateMachine, DampedSetApproachesWithoutOvershootAndSettles) {
  Animator* a = MakeAnimator(kLocomotion);
  const float dt = 1.0f / 60.0f;
  float last = 0.0f;
  for (int i = 0; i < 6; ++i) {  // 0.1 s of a 0.2 s damping time
    a->SetFloat("Speed", 1.0f, 0.2f, dt);
    const float v = a->GetFloat("Speed");
    EXPECT_GT(v, last);
    last = v;
  }
  EXPECT_GT(last, 0.05f);
  EXPECT_LT(last, 0.6f);
  for (int i = 0; i < 180; ++i) {
    a->SetFloat("Speed", 1.0f, 0.2f, dt);
    EXPECT_LE(a->GetFloat("Speed"), 1.0f);
  }
  EXPECT_EQ(a->GetFloat("Speed"), 1.0f);  // exactly on the target, not just near it
  a->SetFloat("Speed", 0.0f, 0.2f, 0.0f);  // no time passes: no change
  EXPECT_EQ(a->GetFloat("Speed"), 1.0f);
}

TEST_F(AnimStateMachine, AnyStateTransitionSkipsItselfUnlessAllowed) {
  Animator* a = MakeAnimator(R"({
    "parameters": [{"name": "die", "type": "trigger"}],
    "layers": [{"states": [{"name": "Idle"}, {"name": "Die", "loop": false}],
                "anyState": [{"to": "Die", "conditions": [{"parameter": "die", "mode": "if"}]}]}]})");
  a->SetTrigger("die");
  Run(1);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Die"));
  a->SetTrigger("die");
  Run(3);
  EXPECT_TRUE(a->GetBool("die"));  // no transition to itself: the trigger is not consumed
  EXPECT_GT(a->GetCurrentStateInfo(0).normalizedTime, 0.25f);  // and the state did not restart
}

}  // namespace
}  // namespace peek
