// The decisions over a small scene: an enemy at the origin facing +Z, the player target, a low wall when
// the case asks for one. Senses that find the target tell the controller where it is; a dead target is
// sensed by none; the timed and counting decisions follow the game clock and their entries.
#include <gtest/gtest.h>

#include "enemy_ai/decisions/CombatDecisions.h"
#include "enemy_ai/decisions/SenseDecisions.h"
#include "enemy_ai/decisions/SimpleDecisions.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Physics.h"
#include "tests/enemy_ai/AiTestFixture.h"

using namespace peek;
using namespace peek::testing;
using namespace EnemyAI;

namespace {

// Calls Decide directly on hand-made decision objects, so each test fixes the exact scene, timer
// or flag that the decision sees. The answer is the return value, and side effects are read from
// the controller: personalTarget, targetInSight, the claimed cover spot and its variables.
// Decisions that keep something from their entry, such as a radius, a remembered place or a
// waiting time, get OnEnableDecision before Decide. Combined decisions ask others through pointers
// like isViewing and targetNear, which the test has to fill in first.
class DecisionTest : public AiWorld {
protected:
  StateController* Enemy(const std::function<void(StateController&)>& configure = {}) {
    StateController* c = MakeEnemy("Enemy", {0, 0, 0}, configure);
    Frames(1);
    return c;
  }
  // Syncs the physics at once because the tests call Decide without running a frame in between;
  // otherwise a ray or overlap query could still meet the player's collider at its old place.
  void PlacePlayer(const Vec3& at) {
    player->transform().SetPosition(at);
    Physics::SyncTransforms();
  }
};

TEST_F(DecisionTest, SensesAnswerFalseAtOnceWhenTheTargetIsDead) {
  LookDecision look;
  HearDecision hear;
  FocusDecision focus;
  focus.sense = FocusDecision::Sense::VIEW;
  struct Case {
    const char* name;
    Decision* decision;
  };
  const Case cases[] = {{"look", &look}, {"hear", &hear}, {"focus", &focus}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StateController* e = Enemy();
    c.decision->OnEnableDecision(*e);
    PlacePlayer({0, 0, 4});
    c.decision->Decide(*e);  // hearing needs a first position to compare with
    // The half-metre step is what hearing reacts to, so without the death check this call would
    // have a movement to report.
    PlacePlayer({0.5f, 0, 4});
    playerHealth->dead = true;
    // Wipes what the earlier call on the living target may have stored, so that a point found here
    // afterwards could only come from the call on the dead one.
    e->personalTarget = kNoPoint;
    EXPECT_FALSE(c.decision->Decide(*e));
    EXPECT_TRUE(IsNoPoint(e->personalTarget)) << "nothing learnt about a dead target";
    playerHealth->dead = false;
    // Again away from the first perceived place at x = 0, so hearing has a reason to answer true
    // as well.
    PlacePlayer({1, 0, 4});
    EXPECT_TRUE(c.decision->Decide(*e)) << "sensed while the target lives";
    TearDown();
  }
}

// The view angle is the full width of the cone, half of it to each side. At 120 the limit is 60
// degrees: the 59 degree case puts the player about 13.3 m to the side and 15.5 m away, still
// within 20 m. At 180 a player exactly 90 degrees to the side is not seen, so the limit itself is
// outside.
TEST_F(DecisionTest, SightNeedsTheTargetInsideTheConeInRangeAndInTheOpen) {
  struct Case {
    const char* name;
    float viewAngle;
    Vec3 player;
    bool wall;
    bool seen;
  };
  // The enemy faces +Z; viewRadius 20.
  const Case cases[] = {
      {"ahead", 120, {0, 0, 8}, false, true},
      {"just inside the cone", 120, {std::tan(59.0f * kDegToRad) * 8.0f, 0, 8}, false, true},
      {"exactly half the view angle", 180, {8, 0, 0}, false, false},
      {"behind, inside the radius", 120, {0, 0, -5}, false, false},
      {"beyond the view radius", 120, {0, 0, 21}, false, false},
      {"behind low cover", 120, {0, 0, 8}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.wall) MakeBox("Wall", {0, 0.5f, 4}, {4, 1, 0.4f}, kCoverLayer);
    StateController* e = Enemy([&](StateController& sc) { sc.viewAngle = c.viewAngle; });
    PlacePlayer(c.player);
    // Starts from the opposite of a miss, so the cases that see nothing prove that Decide clears
    // targetInSight instead of just leaving it alone.
    e->targetInSight = true;
    e->personalTarget = kNoPoint;
    LookDecision look;
    EXPECT_EQ(look.Decide(*e), c.seen);
    EXPECT_EQ(e->targetInSight, c.seen);
    if (c.seen) {
      EXPECT_EQ(e->personalTarget, c.player);
    } else {
      EXPECT_TRUE(IsNoPoint(e->personalTarget));
    }
    TearDown();
  }
}

// Hearing compares the current place with the first one perceived since the entry, not with the
// previous frame's. That is why a target that moved once and then stands still keeps being heard,
// and why going back to exactly (0, 0, 6) silences it.
TEST_F(DecisionTest, HearingNoticesMovementInsideThePerceptionRadius) {
  StateController* e = Enemy();  // perceptionRadius 10
  HearDecision hear;
  hear.OnEnableDecision(*e);
  PlacePlayer({0, 0, 6});
  EXPECT_FALSE(hear.Decide(*e)) << "first perceived: remembered, not heard";
  EXPECT_FALSE(hear.Decide(*e)) << "standing still is not heard";
  PlacePlayer({1, 0, 6});
  EXPECT_TRUE(hear.Decide(*e));
  EXPECT_EQ(e->personalTarget, Vec3(1, 0, 6));
  EXPECT_TRUE(hear.Decide(*e)) << "heard every frame once it has moved";
  PlacePlayer({0, 0, 6});
  EXPECT_FALSE(hear.Decide(*e)) << "back on the first place it was perceived";
  PlacePlayer({0, 0, 11});
  EXPECT_FALSE(hear.Decide(*e)) << "beyond the perception radius";
  hear.OnEnableDecision(*e);
  EXPECT_TRUE(IsNoPoint(hear.lastPos())) << "an entry forgets the remembered place";
}

TEST_F(DecisionTest, HeardShotCountsOnceAndOnlyFromInRange) {
  StateController* e = Enemy();
  HearDecision hear;
  hear.OnEnableDecision(*e);
  // At 30 m the player is far outside the perception radius of 10, so movement cannot explain a
  // true answer.
  PlacePlayer({0, 0, 30});  // out of hearing: only the alert can be heard
  e->variables.hearAlert = true;
  EXPECT_TRUE(hear.Decide(*e));
  EXPECT_FALSE(e->variables.hearAlert) << "the alert is used up";
  // The second call finds the flag already cleared by the first, so one shot gives one true
  // answer.
  EXPECT_FALSE(hear.Decide(*e));
}

// NEAR reaches half the perception radius, PERCEPTION all of it and VIEW the view radius. Reach is
// measured to the player's collider: at z = 7 its nearest point is about 6.6 m away, still beyond
// 5. Having been hit makes PERCEPTION answer true even at 30 m, while NEAR takes no notice of it.
TEST_F(DecisionTest, FocusSenseReachAndTheHitThatCountsAsSensing) {
  struct Case {
    const char* name;
    FocusDecision::Sense sense;
    float playerZ;
    bool feelAlert;
    bool sensed;
  };
  // perceptionRadius 10 (near 5), viewRadius 20. The player's capsule reaches 0.4 m toward the enemy.
  const Case cases[] = {
      {"near, inside", FocusDecision::Sense::NEAR, 4.0f, false, true},
      {"near, outside", FocusDecision::Sense::NEAR, 7.0f, false, false},
      {"near ignores having been hit", FocusDecision::Sense::NEAR, 12.0f, true, false},
      {"perception, inside", FocusDecision::Sense::PERCEPTION, 9.0f, false, true},
      {"perception, outside", FocusDecision::Sense::PERCEPTION, 12.0f, false, false},
      {"perception, hit and in the open", FocusDecision::Sense::PERCEPTION, 30.0f, true, true},
      {"view, inside", FocusDecision::Sense::VIEW, 18.0f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StateController* e = Enemy();
    FocusDecision focus;
    focus.sense = c.sense;
    focus.invalidateCoverSpot = true;
    focus.OnEnableDecision(*e);
    // A spot must be claimed beforehand, or giving it up could not be told from never having had
    // one.
    e->SetCoverSpot({3, 0, 3});
    e->variables.feelAlert = c.feelAlert;
    PlacePlayer({0, 0, c.playerZ});
    EXPECT_EQ(focus.Decide(*e), c.sensed);
    // Being sensed through a hit is different from being found within reach: the 30 m case answers
    // true, yet the enemy keeps its cover spot.
    if (c.sensed && !c.feelAlert) {
      EXPECT_TRUE(IsNoPoint(e->CoverSpot())) << "the claimed spot is given up";
      EXPECT_TRUE(e->targetInSight);
    } else {
      EXPECT_FALSE(IsNoPoint(e->CoverSpot()));
    }
    TearDown();
  }
}

// The reach is stored in the decision object and not per controller. It is half the perception
// radius of whoever entered last, 10 / 2 = 5 for A and then 4 / 2 = 2 for B, so controllers
// sharing one decision object also share its latest radius.
TEST_F(DecisionTest, FocusRadiusIsTheEnteringEnemysAndSharedByTheAsset) {
  StateController* a = MakeEnemy("A", {0, 0, 0}, [](StateController& c) { c.perceptionRadius = 10; });
  StateController* b = MakeEnemy("B", {1, 0, 0}, [](StateController& c) { c.perceptionRadius = 4; });
  Frames(1);
  FocusDecision focus;
  focus.sense = FocusDecision::Sense::NEAR;
  focus.OnEnableDecision(*a);
  EXPECT_FLOAT_EQ(focus.radius(), 5.0f);
  focus.OnEnableDecision(*b);
  EXPECT_FLOAT_EQ(focus.radius(), 2.0f) << "b's entry resets the reach for a as well";
}

TEST_F(DecisionTest, EngageHoldsForTheBlindEngageTimeAfterTheLastSight) {
  StateController* e = Enemy([](StateController& c) { c.blindEngageTime = 3.0f; });
  LookDecision look;
  FocusDecision near;
  near.OnEnableDecision(*e);
  EngageDecision engage;
  engage.isViewing = &look;
  engage.targetNear = &near;
  PlacePlayer({0, 0, 8});
  // A value other than 0, so that the reset by the sighting can be seen.
  e->variables.blindEngageTimer = 2.5f;
  EXPECT_TRUE(engage.Decide(*e));
  EXPECT_FLOAT_EQ(e->variables.blindEngageTimer, 0.0f) << "a sight resets the blind timer";
  // Besides being behind the enemy, 15 m is more than the perception radius of 10, so neither
  // linked decision can answer true and the timer alone decides.
  PlacePlayer({0, 0, -15});  // behind, out of sight and not near
  struct Step {
    float timer;
    bool engaged;
  };
  // The timer is written by hand to hit the limit exactly: 2.99 of 3 seconds still engages, 3.0 no
  // longer does.
  for (const Step s : {Step{0.0f, true}, Step{2.99f, true}, Step{3.0f, false}, Step{10.0f, false}}) {
    e->variables.blindEngageTimer = s.timer;
    EXPECT_EQ(engage.Decide(*e), s.engaged) << s.timer;
  }
}

TEST_F(DecisionTest, ClearShotLooksForCoverInFrontAndAnOpenLine) {
  struct Case {
    const char* name;
    float playerZ;
    float wallZ;  // 0: no wall
    bool clear;
  };
  // nearRadius 5. The gun is raised to 1.5 m plus the agent's radius; the wall is 2 m high.
  const Case cases[] = {
      {"open line", 12.0f, 0.0f, true},
      {"cover right in front", 12.0f, 1.2f, false},
      {"cover half-way", 12.0f, 8.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.wallZ > 0.0f) MakeBox("Wall", {0, 1, c.wallZ}, {6, 2, 0.4f}, kCoverLayer);
    StateController* e = Enemy();
    FocusDecision near;
    near.OnEnableDecision(*e);
    ClearShotDecision clearShot;
    clearShot.targetNear = &near;
    PlacePlayer({0, 0, c.playerZ});
    // Set by hand because the line is drawn to the last known place, and no sense has run here to
    // fill it in.
    e->personalTarget = {0, 1, c.playerZ};
    EXPECT_EQ(clearShot.Decide(*e), c.clear);
    TearDown();
  }
}

TEST_F(DecisionTest, ClearShotLineMayEndOnTheTargetItself) {
  StateController* e = Enemy();
  PlacePlayer({0, 0, 12});
  // A shield the player carries, on the cover layer: hit, but part of the target.
  SceneObject* shield = World::Get().CreateObject("Shield", player);
  // On the cover layer the shield does stop the line, at about 11.4 m. The shot still counts as
  // clear because the shield is a child of the player.
  shield->layer = kCoverLayer;
  shield->transform().SetLocalPosition({0, 1, -0.6f});
  shield->AddComponent<BoxCollider>()->size = {1, 2, 0.1f};
  MakeBox("Crate", {5, 1, 12}, {1, 2, 1}, kCoverLayer);
  Physics::SyncTransforms();
  FocusDecision near;
  near.OnEnableDecision(*e);
  ClearShotDecision clearShot;
  clearShot.targetNear = &near;
  e->personalTarget = {0, 1, 12};
  EXPECT_TRUE(clearShot.HaveClearShot(*e));
  // The crate spans z from 11.5 to 12.5, so a point at 12.8 lies just behind it and the line ends
  // on something that is not part of the target.
  e->personalTarget = {5, 1, 12.8f};  // the last known place is behind a crate
  EXPECT_FALSE(clearShot.HaveClearShot(*e));
  EXPECT_FALSE(clearShot.Decide(*e));
  shield->SetActive(false);
  // At 3 m the player is inside the near radius of 5, while personalTarget still points behind the
  // crate. Only nearness can turn the answer from false to true.
  PlacePlayer({0, 0, 3});
  EXPECT_TRUE(clearShot.Decide(*e)) << "a near target is a clear shot whatever the line to its last known place";
}

// Entries are counted in the controller's waitRounds, and the chance is tested only once enough
// have passed. Chances of 0 and 100 take the luck out of that test; the third case shows that a
// near target prevents the advance even at 100.
TEST_F(DecisionTest, AdvanceCoverTestsFromTheSecondEntryAndResetsItsCount) {
  struct Case {
    int chance;
    float playerZ;  // 4: near (nearRadius 5), 30: far
    bool advances;
  };
  const Case cases[] = {{0, 30.0f, false}, {100, 30.0f, true}, {100, 4.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    SetUp();
    classStats->changeCoverChance = c.chance;
    StateController* e = Enemy();
    FocusDecision near;
    near.OnEnableDecision(*e);
    AdvanceCoverDecision advance;  // waitRounds 1
    advance.targetNear = &near;
    PlacePlayer({0, 0, c.playerZ});
    advance.OnEnableDecision(*e);
    EXPECT_FALSE(advance.Decide(*e)) << "the first entry only counts";
    EXPECT_EQ(e->variables.waitRounds, 1);
    advance.OnEnableDecision(*e);
    EXPECT_EQ(advance.Decide(*e), c.advances);
    EXPECT_EQ(e->variables.waitRounds, 0) << "reset whenever it tests, whatever the answer";
    // No new entry has happened since the count went back to 0, so even a chance of 100 gives
    // false here.
    EXPECT_FALSE(advance.Decide(*e)) << "counting starts again";
    TearDown();
  }
}

TEST_F(DecisionTest, WaitedRunsOnTheGameClock) {
  StateController* e = Enemy();
  WaitedDecision immediate;
  immediate.OnEnableDecision(*e);
  EXPECT_TRUE(immediate.Decide(*e)) << "maxTimeToWait 0 answers true on the first test";

  // A fixed seed makes the random wait the same on each run.
  Random::Seed(7);
  WaitedDecision waited;
  waited.maxTimeToWait = 2.0f;
  waited.OnEnableDecision(*e);
  const float wait = waited.timeToWait();
  // The test later runs for wait - 0.1 seconds, which has to be a positive time.
  ASSERT_GT(wait, 0.1f);
  ASSERT_LE(wait, 2.0f);
  Time::SetTimeScale(0.0f);
  // Frames still run here, but game time stands still. Five seconds exceed the longest possible
  // wait of 2, so a wait on real time would have ended.
  Seconds(5.0f);
  EXPECT_FALSE(waited.Decide(*e)) << "a time scale of 0 holds the wait";
  Time::SetTimeScale(1.0f);
  Seconds(wait - 0.1f);
  EXPECT_FALSE(waited.Decide(*e));
  // Brings the total to 0.1 s past the wait after stopping 0.1 s short of it, which brackets the
  // moment without depending on a single frame's length.
  Seconds(0.2f);
  EXPECT_TRUE(waited.Decide(*e));
}

// The burst ends when currentShots reaches shotsInRound. Taking cover needs that as well as a
// claimed spot and a cover timer not above coverTime: 2 of 2 seconds still hides, 2.1 does not.
TEST_F(DecisionTest, OneFactDecisions) {
  StateController* e = Enemy();
  EndBurstDecision endBurst;
  TakeCoverDecision takeCover;
  FeelAlertDecision feel;
  struct Case {
    float currentShots, shotsInRound, waitInCover, coverTime;
    bool hasSpot;
    bool endBurst, takeCover;
  };
  const Case cases[] = {
      {2, 3, 0, 2, true, false, false},   // burst still going
      {3, 3, 0, 2, true, true, true},     // burst over: hide
      {3, 3, 2, 2, true, true, true},     // at the end of the cover time: still hiding
      {3, 3, 2.1f, 2, true, true, false},  // cover time over
      {3, 3, 0, 2, false, true, false},   // no spot to hide at
  };
  // One controller serves all the cases, so every value the decisions depend on is written again
  // each time and nothing carries over from the row before.
  for (const Case& c : cases) {
    e->variables.currentShots = c.currentShots;
    e->variables.shotsInRound = c.shotsInRound;
    e->variables.waitInCoverTimer = c.waitInCover;
    e->variables.coverTime = c.coverTime;
    e->SetCoverSpot(c.hasSpot ? Vec3{1, 0, 1} : kNoPoint);
    EXPECT_EQ(endBurst.Decide(*e), c.endBurst) << c.currentShots << "/" << c.shotsInRound;
    EXPECT_EQ(takeCover.Decide(*e), c.takeCover) << c.waitInCover << " " << c.hasSpot;
  }
  EXPECT_FALSE(feel.Decide(*e));
  e->variables.feelAlert = true;
  EXPECT_TRUE(feel.Decide(*e));
}

TEST_F(DecisionTest, TargetDeadReadsTheHealthOnTheTargetsRoot) {
  // The aim target is a child of the player (a chest point); the health sits on the root.
  SceneObject* chest = World::Get().CreateObject("Chest", player);
  // Aims at the child, which has no health of its own, so a true answer below requires the lookup
  // to climb to the player's root.
  StateController* e = Enemy([&](StateController& c) { c.aimTarget = chest; });
  TargetDeadDecision dead;
  EXPECT_FALSE(dead.Decide(*e));
  playerHealth->dead = true;
  EXPECT_TRUE(dead.Decide(*e));

  // This object is its own root and has no health component. Missing health counts as not dead,
  // and the error in the log is the only sign of it.
  SceneObject* dummy = World::Get().CreateObject("Dummy");
  e->aimTarget = dummy;
  // Has to exist before Decide runs in order to catch the error logged during that call.
  LogCapture log;
  EXPECT_FALSE(dead.Decide(*e));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Assign a health manager toEnemy"));
}

}  // namespace
