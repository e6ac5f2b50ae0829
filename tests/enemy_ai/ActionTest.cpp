// The actions over small scenes: bursts and their shots (flash, tracer, sound, holes and sparks, damage),
// the burst count on the game clock, cover waits, patrols over a real navigation mesh, cover claims between
// two enemies, reloads, and the focus move keeping each enemy's own destination.
#include <gtest/gtest.h>

#include <set>

#include "enemy_ai/CoverLookup.h"
#include "enemy_ai/actions/AttackAction.h"
#include "enemy_ai/actions/CoverActions.h"
#include "enemy_ai/actions/MoveActions.h"
#include "enemy_ai/decisions/SimpleDecisions.h"
#include "platform/audio/Audio.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Spawning.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Physics.h"
#include "tests/enemy_ai/AiTestFixture.h"

using namespace peek;
using namespace peek::testing;
using namespace EnemyAI;

namespace {

// A body that keeps the hits it takes.
class RecordingHealth : public HealthManager {
public:
  // The damage adds up here while `hits` counts calls, so two hits of 7 can be told from one of
  // 14.
  float taken = 0.0f;
  int hits = 0;
  Collider* lastPart = nullptr;
  SceneObject* lastOrigin = nullptr;
  // The base version is not called, so a hit is only written down and the target's state stays as
  // it was. The last two fields are overwritten by each hit and describe the newest one.
  void TakeDamage(Vec3, Vec3, float damage, Collider* bodyPart, SceneObject* origin) override {
    taken += damage;
    ++hits;
    lastPart = bodyPart;
    lastOrigin = origin;
  }
};

// A failed load marks the test as failed with the loader's error text, but still returns the empty
// reference, so the test runs on from there.
TemplateRef Template(const char* path) {
  std::string error;
  TemplateRef t = LoadTemplate(path, &error);
  EXPECT_TRUE(t) << error;
  return t;
}

// Every enemy here gets an animator, a muzzle and a full set of shot effects, so a shot can be
// checked by the sounds recorded and the objects left in the world.
class ActionTest : public AiWorld {
protected:
  void SetUp() override {
    // The base has to run first: it makes `classStats`, which the lines below fill in. `withBody`
    // must be set before any MakeEnemy call, which reads it to decide on the animator and muzzle.
    AiWorld::SetUp();
    withBody = true;
    classStats->shotSound = ClipRef::FromPath("sounds/rifle_shot.wav");
    classStats->reloadSound = ClipRef::FromPath("sounds/reload.wav");
    classStats->muzzleFlash = Template("ai/effects/MuzzleFlash.json");
    classStats->shot = Template("ai/effects/Tracer.json");
    classStats->sparks = Template("ai/effects/Sparks.json");
    classStats->bulletHole = Template("ai/effects/BulletHole.json");
    classStats->bulletDamage = 7.0f;
    classStats->shotRateFactor = 1.0f;
    // The recording is shared by the whole process, so it is emptied here to keep an earlier
    // test's sounds out of the counts.
    Audio::ClearRecorded();
  }
  // Counts exact path matches since the last ClearRecorded, whichever enemy made the sound.
  int Sounds(const std::string& clip) const {
    int n = 0;
    for (const RecordedSound& s : Audio::Recorded()) n += s.clip == clip;
    return n;
  }
  // Effects may hang below another object, such as a flash under its muzzle, so the search goes
  // down from every root instead of looking at the roots alone.
  int Count(const std::string& name) const {
    int n = 0;
    for (SceneObject* o : World::Get().Roots()) n += CountIn(*o, name);
    return n;
  }
  static int CountIn(SceneObject& o, const std::string& name) {
    // An object already queued for destruction counts as gone even while it is still in the tree.
    // Its children are still visited, each judged by its own flag.
    int n = o.name == name && !o.destroyQueued();
    for (Transform* c : o.transform().children()) n += CountIn(c->owner(), name);
    return n;
  }
  // An enemy running `action` as its only state.
  StateController* EnemyWith(Action& action, const std::function<void(StateController&)>& configure = {}) {
    // The fixture owns the state because the controller is handed a plain pointer. A second call
    // in the same test would free the state that the first enemy was given.
    state = std::make_unique<State>();
    // The action is kept by address, so the caller's object has to live as long as frames are
    // stepped.
    state->actions.push_back(&action);
    return MakeEnemy("Enemy", {0, 0, 0}, configure, state.get());
  }
  // Freed with the fixture, after TearDown has reset the world, so no enemy outlives its state.
  std::unique_ptr<State> state;
};

// Each OnEnableAction draws a new burst length, so calling it repeatedly samples the range without
// stepping a frame. The set must match exactly, which catches both a value out of range and one
// that never comes up.
TEST_F(ActionTest, BurstLengthIsDrawnFromHalfToBelowTheMaximum) {
  struct Case {
    int maximumBurst;
    std::set<int> drawn;
  };
  // The lower end is the integer half and the maximum itself is left out: 7 gives 3 to 6, 2 gives
  // only 1, and 1 gives only 0.
  const Case cases[] = {{7, {3, 4, 5, 6}}, {1, {0}}, {2, {1}}};
  AttackAction attack;
  StateController* e = MakeEnemy("Enemy", {0, 0, 0});
  for (const Case& c : cases) {
    e->maximumBurst = c.maximumBurst;
    std::set<int> seen;
    // With an even draw over four values, the chance that 200 draws miss one of them is
    // negligible.
    for (int i = 0; i < 200; ++i) {
      attack.OnEnableAction(*e);
      seen.insert(static_cast<int>(e->variables.shotsInRound));
    }
    EXPECT_EQ(seen, c.drawn) << c.maximumBurst;
  }
}

// Compares two moments: the end of the first frame on which the enemy is aiming, and the time
// stored with the first recorded shot. The target is straight ahead, as enemies are made facing
// +Z.
TEST_F(ActionTest, FirstShotWaitsForTheAimToStayOnTarget) {
  AttackAction attack;
  StateController* e = EnemyWith(attack, [](StateController& c) { c.personalTarget = {0, 1, 10}; });
  double aimedAt = -1.0;
  // Stops at the first shot, or after 120 frames (2 s) if none comes, so a broken action fails the
  // test instead of hanging it.
  for (int i = 0; i < 120 && Sounds("sounds/rifle_shot.wav") == 0; ++i) {
    Frames(1);
    // Only the first aiming frame is kept; -1 means the aim has not been seen yet.
    if (aimedAt < 0 && e->Aiming()) aimedAt = Time::time();
  }
  ASSERT_GE(aimedAt, 0.0) << "the aim request is granted once the enemy faces its target";
  ASSERT_EQ(Sounds("sounds/rifle_shot.wav"), 1);
  const double firstShot = Audio::Recorded().back().time;
  // The small allowance covers rounding in the summed frame times.
  EXPECT_GE(firstShot - aimedAt, AttackAction::startShootDelay - 1e-4);
  // Aim and timer only change on whole frames, so the shot may come up to three frames (0.05 s)
  // late.
  EXPECT_LE(firstShot - aimedAt, AttackAction::startShootDelay + 3 * kAiFrame);
}

// Each case fires twice, once through DoShot with a hit made by hand and once through CastShot,
// which has to find the hit itself. Both must show the same effects, so the expected counts are 2
// or 0.
TEST_F(ActionTest, ShotsShowTheirEffectsAndHurtOnlyBodiesWithHealth) {
  struct Case {
    const char* name;
    int targetLayer;  // -1: nothing to hit
    bool withHealth;
    bool hole, damage;
  };
  const Case cases[] = {
      {"a miss still flashes, draws its tracer and sounds", -1, false, false, false},
      {"a wall takes a hole and sparks", 0, false, true, false},
      {"a body without health takes nothing", kPlayerLayer, false, false, false},
      {"a body with health takes the class damage", kPlayerLayer, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a fresh world, paired with the TearDown at the end of the loop body. Effects
    // left by one case would otherwise be counted in the next.
    SetUp();
    player->SetActive(false);  // out of the way: the case's target stands in its place
    RecordingHealth* health = nullptr;
    SceneObject* target = nullptr;
    if (c.targetLayer >= 0) {
      // The box is 0.5 deep around z 8, so its front face lies at z 7.75, the point handed to
      // DoShot below. It reaches from y 0 to 2, so a shot at height 1.5 meets it.
      target = MakeBox("Target", {0, 1, 8}, {2, 2, 0.5f}, c.targetLayer);
      if (c.withHealth) health = target->AddComponent<RecordingHealth>();
    }
    StateController* e = MakeEnemy("Enemy", {0, 0, 0});
    // Height 1.5 is also the muzzle's height, so the line from muzzle to target is level.
    e->personalTarget = {0, 1.5f, 8};
    Frames(1);
    AttackAction attack;
    // For a miss the target is null and the hit point is simply a place in the air.
    attack.DoShot(*e, {0, 0, 1}, {0, 1.5f, 7.75f}, {0, 0, -1}, c.targetLayer == kPlayerLayer, target);
    attack.CastShot(*e);
    EXPECT_EQ(Sounds("sounds/rifle_shot.wav"), 2);
    EXPECT_EQ(Count("MuzzleFlash"), 2);
    EXPECT_EQ(Count("Tracer"), 2);
    EXPECT_EQ(Count("BulletHole"), c.hole ? 2 : 0);
    EXPECT_EQ(Count("Sparks"), c.hole ? 2 : 0);
    if (c.hole) {
      SceneObject* hole = World::Get().Find("BulletHole");
      ASSERT_NE(hole, nullptr);
      // The face is at 7.75 and its normal points to -Z, so the hole sits at 7.75 - 0.01 = 7.74.
      EXPECT_NEAR(hole->transform().position().z, 7.74f, 1e-3f) << "0.01 off the surface, toward the shooter";
      EXPECT_NEAR(Dot(hole->transform().up(), Vec3(0, 0, -1)), 1.0f, 1e-4f) << "turned from up to the normal";
    }
    if (health) {
      EXPECT_EQ(health->hits, 2);
      // Two shots at the class damage of 7.
      EXPECT_FLOAT_EQ(health->taken, 14.0f);
      // The second shot overwrote these fields, so they show what CastShot passed on.
      EXPECT_EQ(health->lastPart, target->GetComponent<Collider>());
      EXPECT_EQ(health->lastOrigin, &e->owner());
    }
    // Nine frames, enough to pass the 0.1 s life of a flash.
    Seconds(0.15f);
    EXPECT_EQ(Count("MuzzleFlash"), 0) << "flashes go after 0.1 s";
    EXPECT_EQ(Count("Tracer"), 0);
    TearDown();
  }
}

// Shoot is called by hand once per case on an enemy whose own state is idle, so each change to the
// timer, round count and magazine comes from that single call.
TEST_F(ActionTest, ShotTimerCountsRoundsAndHoldsNewShotsAtTimeScaleZero) {
  StateController* e = MakeEnemy("Enemy", {0, 0, 0});
  e->personalTarget = {0, 1, 10};
  AttackAction attack;
  struct Case {
    const char* name;
    float timeScale;
    float shotTimer;
    int bullets;
    bool cast;
    float currentShotsAfter;
    int bulletsAfter;
    bool timerWrapped;
  };
  const Case cases[] = {
      {"a fresh timer casts", 1.0f, 0.0f, 5, true, 0, 5, false},
      {"time scale 0: no new shot", 0.0f, 0.0f, 5, false, 0, 5, false},
      {"time scale 0: a running timer still ends its round", 0.0f, 0.15f, 5, false, 1, 4, true},
      {"an empty magazine stays at 0", 1.0f, 0.5f, 0, false, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::SetTimeScale(c.timeScale);
    Frames(1);
    // Drops the sounds of the case before, so the count below is 0 or 1.
    Audio::ClearRecorded();
    e->variables.shotTimer = c.shotTimer;
    e->variables.currentShots = 0;
    e->bullets = c.bullets;
    attack.Shoot(*e);
    EXPECT_EQ(Sounds("sounds/rifle_shot.wav"), c.cast ? 1 : 0);
    EXPECT_FLOAT_EQ(e->variables.currentShots, c.currentShotsAfter);
    EXPECT_EQ(e->bullets, c.bulletsAfter);
    if (c.timerWrapped) {
      // Only a wrapped timer has an exact value to compare; the other cases leave it unchecked.
      EXPECT_FLOAT_EQ(e->variables.shotTimer, 0.0f);
    }
  }
  // The time scale is global, so it must be put back or later tests would run at the last case's
  // scale.
  Time::SetTimeScale(1.0f);
}

// With a maximum of 5 the draw gives 2 to 4 rounds, and 3 s is long enough to fire them all.
TEST_F(ActionTest, BurstEndsAfterItsCount) {
  AttackAction attack;
  StateController* e = EnemyWith(attack, [](StateController& c) {
    c.personalTarget = {0, 1, 10};
    c.maximumBurst = 5;
  });
  Frames(1);
  // Read after one frame, once the state has started and the action has drawn its burst.
  const float rounds = e->variables.shotsInRound;
  ASSERT_GE(rounds, 2.0f);
  Seconds(3.0f);
  // Each round is cast, then counted when the timer wraps; the action alone keeps firing past the burst,
  // which the End Burst decision of the state graph ends.
  EXPECT_GE(e->variables.currentShots, rounds);
  // The extra one is the round already cast whose timer has not wrapped yet: with 4 rounds
  // counted, 5 shots have sounded.
  EXPECT_EQ(Sounds("sounds/rifle_shot.wav"), static_cast<int>(e->variables.currentShots) + 1);
  // A bullet leaves the magazine when its round is counted, not when it is cast, and the number
  // stops at 0. Four counted rounds leave 6 of 10.
  EXPECT_EQ(e->bullets, std::max(10 - static_cast<int>(e->variables.currentShots), 0));
}

TEST_F(ActionTest, AttackStateLeavesWhenItsBurstIsOver) {
  // Attack, then the End Burst decision: the state is left after exactly the drawn number of rounds.
  AttackAction attack;
  EndBurstDecision endBurst;
  // It has no actions, so nothing more is fired once the enemy gets here and the totals below stay
  // fixed.
  State done;
  done.name = "Done";
  state = std::make_unique<State>();
  state->actions.push_back(&attack);
  // While the burst lasts the decision answers false, and the remain state keeps the enemy in its
  // present one.
  state->transitions.push_back({&endBurst, &done, remain.get()});
  StateController* e = MakeEnemy("Enemy", {0, 0, 0}, [](StateController& c) {
    c.personalTarget = {0, 1, 10};
    c.maximumBurst = 7;
  }, state.get());
  Frames(1);
  const int rounds = static_cast<int>(e->variables.shotsInRound);
  // Half of 7 rounds down to 3, and 7 itself is never drawn.
  ASSERT_GE(rounds, 3);
  ASSERT_LE(rounds, 6);
  // Gives up after 600 frames (10 s), and the assertion below then reports the state that was
  // never left.
  for (int i = 0; i < 600 && e->currentState.get() != &done; ++i) Frames(1);
  ASSERT_EQ(e->currentState.get(), &done);
  // There is no extra shot as in the test above, because the state is left once the last round is
  // counted, before another is cast.
  EXPECT_EQ(Sounds("sounds/rifle_shot.wav"), rounds) << "one cast per round";
  EXPECT_FLOAT_EQ(e->variables.currentShots, static_cast<float>(rounds));
  EXPECT_EQ(e->bullets, 10 - rounds);
}

TEST_F(ActionTest, TakeCoverWaitsLongerAndCrouchesOnlyWithASpot) {
  TakeCoverAction takeCover;
  StateController* e = MakeEnemy("Enemy", {0, 0, 0});
  Frames(1);
  Animator* anim = e->enemyAnimation->anim.Get();
  ASSERT_NE(anim, nullptr);
  e->SetCoverSpot(kNoPoint);
  // Set on purpose, so the check below proves that enabling the action clears it.
  e->variables.feelAlert = true;
  takeCover.OnEnableAction(*e);
  EXPECT_FLOAT_EQ(e->variables.coverTime, 0.1f);
  EXPECT_FALSE(anim->GetBool("Crouch"));
  EXPECT_FALSE(e->variables.feelAlert);

  e->SetCoverSpot({1, 0, 1});
  std::set<float> times;
  for (int i = 0; i < 100; ++i) {
    takeCover.OnEnableAction(*e);
    times.insert(e->variables.coverTime);
  }
  // The waits are whole seconds, which floats hold exactly, so comparing the sets directly is
  // sound.
  EXPECT_EQ(times, (std::set<float>{2.0f, 3.0f, 4.0f}));
  EXPECT_TRUE(anim->GetBool("Crouch"));

  // The wait does not run while reloading; the blind timer always does.
  e->variables.waitInCoverTimer = 0;
  e->variables.blindEngageTimer = 0;
  e->reloading = true;
  // One direct call has to move one timer and leave the other, so both start from 0.
  takeCover.Act(*e);
  EXPECT_FLOAT_EQ(e->variables.waitInCoverTimer, 0.0f);
  EXPECT_GT(e->variables.blindEngageTimer, 0.0f);
}

TEST_F(ActionTest, TakeCoverTurnsTowardTheTargetWhileCrouched) {
  TakeCoverAction takeCover;
  StateController* e = MakeEnemy("Enemy", {0, 0, 0});
  Frames(1);
  // The spot is where the enemy already stands, so it only has to turn, not walk.
  e->SetCoverSpot({0, 0, 0});
  e->personalTarget = {10, 0, 0};  // to the right: a 90 degree turn
  takeCover.OnEnableAction(*e);
  // Act runs outside any state here, so each call is paired with a frame that lets the turn
  // advance.
  for (int i = 0; i < 120; ++i) takeCover.Act(*e), Frames(1);
  EXPECT_LE(AngleBetween(e->transform().forward(), Vec3(1, 0, 0)), 5.01f) << "turned to within 5 degrees";
}

TEST_F(ActionTest, PatrolWalksItsWaypointsAndWaitsAtEach) {
  BuildFloor();
  PatrolAction patrol;
  SceneObject* a = World::Get().CreateObject("A");
  a->transform().SetPosition({0, 0, 3});
  StateController* e = EnemyWith(patrol, [&](StateController& c) { c.patrolWayPoints = {a}; });
  // This works after the enemy is made because the controller points at the shared stats instead
  // of holding a copy.
  stats->patrolWaitTime = 1.0f;
  Seconds(4.0f);  // 3 m at the animation's walking pace
  ASSERT_LT(Distance(e->transform().position(), a->transform().position()), 0.6f) << "reached the only waypoint";
  float maxTimer = 0.0f;
  // 150 frames are 2.5 s, more than two waits of 1 s, so the timer reaches its peak at least once
  // wherever it stood at the start.
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    EXPECT_EQ(e->waypointIndex, 0) << "one waypoint keeps index 0";
    maxTimer = std::max(maxTimer, e->variables.patrolTimer);
  }
  // The timer moves in whole frames, so it can pass the limit by less than one frame.
  EXPECT_LT(maxTimer, 1.0f + kAiFrame) << "the wait restarts after patrolWaitTime";
  EXPECT_GT(maxTimer, 0.9f);
}

TEST_F(ActionTest, PatrolWithAnUnassignedWaypointStaysWithAWarning) {
  PatrolAction patrol;
  // Made before the enemy, so a warning given during its creation is caught as well.
  LogCapture log;
  StateController* e = EnemyWith(patrol, [](StateController& c) { c.patrolWayPoints = {nullptr}; });
  // The second frame matters: it would repeat the warning if the empty entry had not been
  // replaced.
  Frames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No waypoints assigned for Enemy, enemy will remain idle"));
  ASSERT_EQ(e->patrolWayPoints.size(), 1u);
  EXPECT_EQ(e->patrolWayPoints[0].Get(), &e->owner());
  EXPECT_EQ(log.Count("No waypoints assigned"), 1) << "the list now holds the enemy itself";
}

TEST_F(ActionTest, ReloadOnlyWhenTheMagazineIsEmpty) {
  ReloadAction reload;
  // The bullets set before creation become the magazine size, which is why EndReloadWeapon brings
  // back 6 at the end.
  StateController* e = MakeEnemy("Enemy", {0, 0, 0}, [](StateController& c) { c.bullets = 6; });
  Frames(1);
  struct Case {
    int bullets;
    bool reloads;
  };
  // The empty magazine comes last, so the enemy is still reloading when the loop ends and the
  // reload can be finished below.
  for (const Case c : {Case{6, false}, Case{1, false}, Case{0, true}}) {
    e->bullets = c.bullets;
    e->reloading = false;
    Audio::ClearRecorded();
    // Two calls stand for two frames asking in a row; the second must not start the reload again.
    reload.Act(*e);
    reload.Act(*e);
    EXPECT_EQ(e->reloading, c.reloads) << c.bullets;
    EXPECT_EQ(Sounds("sounds/reload.wav"), c.reloads ? 1 : 0) << "one reload, however many frames ask";
  }
  ASSERT_TRUE(e->reloading);
  e->EndReloadWeapon();
  EXPECT_EQ(e->bullets, 6);
  EXPECT_FALSE(e->reloading);
}

// Adds two walls that hide a crouching enemy from a player further down the field. The enemies,
// player and walls share one line along z, so "nearer" and "behind" can be read off z.
class CoverActionTest : public ActionTest {
protected:
  void SetUp() override {
    ActionTest::SetUp();
    // Two low walls across the field between the enemies (z 0) and the player (z 20).
    wallNear = MakeBox("Wall near", {0, 0.6f, 6}, {3, 1.2f, 0.4f}, kCoverLayer);
    wallFar = MakeBox("Wall far", {0, 0.6f, 12}, {3, 1.2f, 0.4f}, kCoverLayer);
    // The navigation mesh is built from the boxes listed here, not from the colliders above, so
    // both must have the same places and sizes.
    BuildFloor({{{0, 0.6f, 6}, {3, 1.2f, 0.4f}}, {{0, 0.6f, 12}, {3, 1.2f, 0.4f}}});
    // The base puts the player at z 10, between the walls; at z 20 both walls stand between it and
    // the enemies.
    player->transform().SetPosition({0, 0, 20});
  }
  StateController* Enemy(const std::string& name, Vec3 at) {
    StateController* e = MakeEnemy(name, at, [](StateController& c) {
      c.personalTarget = {0, 0, 20};
      // The target is 20 m away, so the fixture's view radius of 20 would only just reach it.
      c.viewRadius = 30.0f;
    });
    return e;
  }
  SceneObject* wallNear = nullptr;
  SceneObject* wallFar = nullptr;
};

TEST_F(CoverActionTest, FindCoverClaimsTheNearestHiddenSpotAndRunsThere) {
  StateController* e = Enemy("A", {0, 0, 0});
  Frames(1);
  FindCoverAction find;
  // A known burst length, so the last check can show that it was copied into `currentShots`.
  e->variables.shotsInRound = 4;
  find.OnEnableAction(*e);
  const Vec3 spot = e->CoverSpot();
  ASSERT_FALSE(IsNoPoint(spot));
  EXPECT_LT(spot.z, 6.0f) << "behind the near wall, seen from the target";
  // The hash names the wall that gives the spot, so the claim is tied to the near wall and not
  // only to a place.
  EXPECT_EQ(e->coverHash, CoverLookup::IdentityOf(*wallNear));
  EXPECT_LT(Distance(e->nav->destination(), spot), 0.1f);
  EXPECT_FLOAT_EQ(e->nav->speed, stats->evadeSpeed);
  EXPECT_FLOAT_EQ(e->variables.currentShots, 4.0f) << "the burst counts as done";
}

TEST_F(CoverActionTest, FindCoverLeavesSpotsOtherEnemiesHoldAndKeepsABetterOne) {
  StateController* a = Enemy("A", {0, 0, 0});
  // Half a metre from A, so left to itself B would want the same cover.
  StateController* b = Enemy("B", {0.5f, 0, 0});
  Frames(1);
  FindCoverAction find;
  find.OnEnableAction(*a);
  const Vec3 aSpot = a->CoverSpot();
  ASSERT_FALSE(IsNoPoint(aSpot));
  find.OnEnableAction(*b);
  const Vec3 bSpot = b->CoverSpot();
  // Either result is right: another spot far enough from A's, or none at all. What must not happen
  // is B sharing A's place.
  if (!IsNoPoint(bSpot)) {
    EXPECT_GT(Distance(aSpot, bSpot), b->nearRadius) << "never within nearRadius of a's spot";
  } else {
    EXPECT_LT(Distance(b->nav->destination(), b->transform().position()), 0.5f) << "no spot: it stays";
  }

  // A spot already nearer the target than anything offered is kept.
  const Vec3 better{0.2f, 0, 19.0f};
  // About 1 m from the target at z 20, while even the far wall at z 12 is about 8 m from it.
  a->SetCoverSpot(better);
  // A marker that only has to come back unchanged, showing that neither the spot nor its owner was
  // rewritten.
  a->coverHash = 12345;
  find.OnEnableAction(*a);
  EXPECT_EQ(a->CoverSpot(), better);
  EXPECT_EQ(a->coverHash, 12345);
}

TEST_F(CoverActionTest, FindCoverWithNoSpotKeepsTheEnemyWhereItIs) {
  // Switching the walls off removes them as cover, but the navigation mesh keeps the holes cut for
  // them.
  wallNear->SetActive(false);
  wallFar->SetActive(false);
  StateController* e = Enemy("A", {2, 0, 1});
  Frames(1);
  FindCoverAction find;
  find.OnEnableAction(*e);
  EXPECT_TRUE(IsNoPoint(e->CoverSpot()));
  Seconds(1.0f);
  EXPECT_LT(Distance(e->transform().position(), Vec3(2, 0, 1)), 0.3f);
}

// One action object serves both enemies, as shared assets do, so anything it remembers must be
// kept per enemy. A single stored destination would give A the point of B, which is enabled last.
TEST_F(CoverActionTest, FocusMoveKeepsEachEnemysOwnDestination) {
  StateController* a = Enemy("A", {-4, 0, 0});
  StateController* b = Enemy("B", {4, 0, 0});
  Frames(1);
  // The destinations are set first because enabling the action takes them over from each agent.
  a->nav->SetDestination({-4, 0, 4});
  b->nav->SetDestination({4, 0, 4});
  FocusMoveAction move;
  move.OnEnableAction(*a);
  move.OnEnableAction(*b);
  ASSERT_NE(move.ProgressOf(*a), nullptr);
  EXPECT_LT(Distance(move.ProgressOf(*a)->currentDest, Vec3(-4, 0, 4)), 0.2f);
  EXPECT_LT(Distance(move.ProgressOf(*b)->currentDest, Vec3(4, 0, 4)), 0.2f);
  EXPECT_TRUE(a->focusSight);
  EXPECT_FALSE(move.ProgressOf(*a)->aligned);
}

}  // namespace
