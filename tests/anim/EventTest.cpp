// Animation events call a registered method of the object's components at their normalised time,
// once per pass of the state.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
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

TEST_F(AnimEvents, DisabledComponentDoesNotReceive) {
  MakeAnimator(kEvents);
  listener->SetEnabled(false);
  LogCapture cap;
  Run(6);
  EXPECT_EQ(listener->calls, 0);
  EXPECT_TRUE(cap.Contains("has no receiver"));
}

}  // namespace
}  // namespace peek
