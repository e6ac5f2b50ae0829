// Scheduled calls and timed routines run on the game clock: held back at time scale 0, released at 1,
// ended with their object, and discarded by a scene load.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
namespace {

struct Ticker : Component {
  int ticks = 0;
  int routineSteps = 0;
  // Invoke finds this method by the name given in Describe, so the count shows how often a
  // scheduled call really ran.
  void Tick() { ++ticks; }
  // Each count marks a point reached: 1 when the routine starts, 2 after one second of game time,
  // 3 a frame later. A test can read from routineSteps which wait the routine is held at.
  Routine TwoWaits() {
    ++routineSteps;
    co_await WaitSeconds{1.0f};
    ++routineSteps;
    co_await NextFrame{};
    ++routineSteps;
  }
  static void Describe(TypeBuilder<Ticker>& t) { t.Field("ticks", &Ticker::ticks).Method("Tick", &Ticker::Tick); }
};

// Starts, from its first update, a routine that waits one frame.
struct FrameWaiter : Component {
  int steps = 0;
  bool begun = false;
  Routine OneFrame() {
    ++steps;
    co_await NextFrame{};
    ++steps;
  }
  void OnUpdate() override {
    // The flag keeps later updates from starting a second routine, which would push steps past 2.
    if (!begun) StartRoutine(OneFrame());
    begun = true;
  }
};

constexpr float kFrame = 0.1f;

class ClockTest : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    // Registration makes the names in Describe known to the world; the tests that schedule "Tick"
    // by name depend on it.
    RegisterComponent<Ticker>("Ticker");
    ticker = World::Get().CreateObject("t")->AddComponent<Ticker>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) World::Get().Step(kFrame);
  }
  Ticker* ticker = nullptr;
};

TEST_F(ClockTest, ScheduledCallAndRoutineAreHeldAtTimeScaleZero) {
  ticker->Invoke("Tick", 0.5f);
  ticker->StartRoutine(ticker->TwoWaits());
  EXPECT_EQ(ticker->routineSteps, 1);  // runs to its first wait at once
  World::Get().clock().timeScale = 0.0f;
  // Fifty frames of 0.1 s would be 5 s at scale 1, far past both the 0.5 s call and the 1 s wait,
  // so anything that ignored the time scale would show here.
  Run(50);
  EXPECT_EQ(ticker->ticks, 0);
  EXPECT_EQ(ticker->routineSteps, 1);
  World::Get().clock().timeScale = 1.0f;
  Run(5);  // 0.5 s
  EXPECT_EQ(ticker->ticks, 1);
  EXPECT_EQ(ticker->routineSteps, 1);
  Run(5);  // 1.0 s: the wait is over
  EXPECT_EQ(ticker->routineSteps, 2);
  // The second wait is for a frame, not for a time, so a single step ends it and the finished
  // routine leaves the running count.
  Run(1);
  EXPECT_EQ(ticker->routineSteps, 3);
  EXPECT_EQ(World::Get().RunningRoutines(), 0u);
}

TEST_F(ClockTest, AFrameWaitBegunInAnUpdateEndsInTheNextFrame) {
  auto* waiter = World::Get().CreateObject("w")->AddComponent<FrameWaiter>();
  // The routine starts inside this frame's update and must not be resumed in the same frame, or
  // steps would already be 2.
  Run(1);
  EXPECT_EQ(waiter->steps, 1);
  Run(1);
  EXPECT_EQ(waiter->steps, 2);
}

TEST_F(ClockTest, RepeatingCallAndCancel) {
  ticker->InvokeRepeating("Tick", 0.2f, 0.3f);
  // Ten frames make 1.0 s. The next call would be due at 1.1 s, so exactly three have run.
  Run(10);  // due at 0.2, 0.5, 0.8
  EXPECT_EQ(ticker->ticks, 3);
  EXPECT_TRUE(ticker->IsInvoking("Tick"));
  ticker->CancelInvoke("Tick");
  EXPECT_FALSE(ticker->IsInvoking("Tick"));
  Run(10);
  EXPECT_EQ(ticker->ticks, 3);
}

TEST_F(ClockTest, UnknownMethodIsAnErrorLine) {
  LogCapture log;
  // The name is checked when the call is scheduled: the error is logged and nothing is queued,
  // without a frame being stepped.
  ticker->Invoke("Nope", 0.1f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Ticker has no method \"Nope\""));
  EXPECT_EQ(World::Get().PendingInvokes(), 0u);
}

TEST_F(ClockTest, DeactivationEndsRoutinesButDisablingDoesNot) {
  ticker->StartRoutine(ticker->TwoWaits());
  ticker->SetEnabled(false);
  // Ten frames cover the 1 s wait and the eleventh the frame wait, so the routine finishes while
  // its component is disabled.
  Run(11);
  EXPECT_EQ(ticker->routineSteps, 3);

  ticker->SetEnabled(true);
  ticker->StartRoutine(ticker->TwoWaits());
  // The second routine has made its first step, bringing the count to 4. Deactivation drops it for
  // good: after reactivation, 20 frames would be enough to finish it, yet the count stays at 4.
  ticker->owner().SetActive(false);
  EXPECT_EQ(World::Get().RunningRoutines(), 0u);
  ticker->owner().SetActive(true);
  Run(20);
  EXPECT_EQ(ticker->routineSteps, 4);
}

TEST_F(ClockTest, SceneLoadDiscardsScheduledCallsOfTheOldScene) {
  World& w = World::Get();
  w.SetSceneBuilder([](const std::string&, ObjectBatch& batch, nlohmann::json&, std::string*) {
    batch.Create("fresh");
    return true;
  });
  // The load destroys the object behind ticker, so the test asks this Ref, which then reads as
  // null, and leaves the raw pointer alone.
  Ref<Ticker> old(ticker);
  ticker->Invoke("Tick", 0.5f);
  SceneObject* keeper = w.CreateObject("keeper");
  auto* kept = keeper->AddComponent<Ticker>();
  // A kept object keeps its scheduled call too, which is why one of the two pending calls is left
  // after the load.
  w.KeepAcrossLoads(keeper);
  kept->Invoke("Tick", 0.5f);
  w.LoadScene("next");
  Run(1);  // the load happens at the end of this frame
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_NE(w.Find("fresh"), nullptr);
  EXPECT_EQ(w.PendingInvokes(), 1u);
  Run(10);
  EXPECT_EQ(kept->ticks, 1);
}

TEST_F(ClockTest, FailedSceneLoadKeepsTheCurrentScene) {
  World& w = World::Get();
  // The builder fails after it has already put an object in the batch. Neither that object may
  // appear nor the current scene go.
  w.SetSceneBuilder([](const std::string&, ObjectBatch& batch, nlohmann::json&, std::string* error) {
    batch.Create("half");
    *error = "broken.json: /objects/0: bad";
    return false;
  });
  LogCapture log;
  w.LoadScene("broken");
  Run(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json: /objects/0: bad"));
  EXPECT_NE(w.Find("t"), nullptr);
  EXPECT_EQ(w.Find("half"), nullptr);
}

TEST_F(ClockTest, DelayedDestroyFollowsTheGameClock) {
  Ref<SceneObject> obj(&ticker->owner());
  // Three frames reach 0.3 s, short of the delay; the fourth reaches 0.4 s and the object goes.
  World::Get().Destroy(&ticker->owner(), 0.35f);
  Run(3);
  EXPECT_NE(obj.Get(), nullptr);
  Run(1);
  EXPECT_EQ(obj.Get(), nullptr);
}

}  // namespace
}  // namespace peek
