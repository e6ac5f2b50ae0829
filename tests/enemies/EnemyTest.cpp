// The cover-cycle enemy: hits, the health bar and death, hits after death, the follow-up enemy, the two
// shooting variants' timing, facing, and the cover test at start-up. No navigation mesh is built, so an
// enemy without a destination counts as arrived on its first frame and begins its cycle where it stands.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/Enemy.h"
#include "flow/GamePlayManager.h"
#include "level/LevelManager.h"
#include "game_types.h"
#include "health/PlayerHealth.h"
#include "movement/PointToPointCover.h"
#include "platform/Platform.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Image.h"
#include "tests/support/EnemyLevelWorld.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// Steps a small level at a fixed 0.02 s and watches an enemy's state, ammo, health and log lines.
// The fixture makes the enemy asleep, so a test sets its type, cover or follow-up first and then
// calls Wake, which activates it and runs the frame in which it starts up. From there a test
// either deals damage directly or lets time pass and records when things change. Measured times
// can land up to a frame late, which is why the tolerances include one frame.
constexpr float kFrame = 0.02f;

class EnemyTest : public peek::testing::EnemyLevelWorld {
protected:
  void SetUp() override {
    // The base level comes first because it supplies the player, his health and the kill counter
    // that the tests read.
    EnemyLevelWorld::SetUp();
    // The bar has to exist before MakeEnemy, which hands this same bar to each enemy it makes.
    bar = World::Get().CreateObject("HealthBar")->AddComponent<Image>();
    enemyObj = MakeEnemy("Enemy", {0, 0, 0});
    enemy = enemyObj->GetComponent<Enemy>();
  }

  SceneObject* MakeEnemy(const std::string& name, Vec3 at) { return MakeCoverEnemy(name, at, bar); }
  void Wake() {
    enemyObj->SetActive(true);
    Run(1);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) World::Get().Step(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame. 2.9 / 0.02 may come out just under 145, and plain
  // truncation would then lose a frame.
  void RunSeconds(float s) { Run(static_cast<int>(s / kFrame + 0.5f)); }
  // Counts every particle effect in the world, not just blood, so tests compare it with a count
  // taken beforehand.
  std::size_t BloodEffects() const { return World::Get().FindComponents<ParticleEffect>().size(); }

  SceneObject* enemyObj = nullptr;
  Image* bar = nullptr;
  Enemy* enemy = nullptr;
};

TEST_F(EnemyTest, StartUpSetsAmmoHealthAndThePlayer) {
  Wake();
  EXPECT_EQ(enemy->player.Get(), player);
  EXPECT_EQ(enemy->currentAmmo, 5);
  EXPECT_FLOAT_EQ(enemy->currentHealth, 100.0f);
  EXPECT_FALSE(enemy->ismoving);  // no destination: arrived at once
  EXPECT_EQ(enemy->currentState, AIState::InCover);
}

TEST_F(EnemyTest, FourHitsKillWithTheBarAtEachQuarter) {
  Wake();
  LogCapture log;
  // Each hit takes 25 of 100 health, so the bar reads 75/100, 50/100, 25/100 and 0. Death is
  // checked before each hit, so it must not come before the fourth.
  const float bars[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (float expected : bars) {
    EXPECT_FALSE(enemy->death);
    enemy->TakeDamage({0, 1.3f, 0.3f}, {0, 0, 1});
    EXPECT_NEAR(bar->fillAmount(), expected, 1e-6f);
  }
  EXPECT_TRUE(enemy->death);
  EXPECT_EQ(log.Count("Enemy died!"), 1);
  EXPECT_EQ(gpm->kill_count, 1);
  EXPECT_FALSE(enemy->enabled());
  EXPECT_FALSE(enemyObj->GetComponent<NavMeshAgent>()->enabled());
  EXPECT_FALSE(enemyObj->GetComponent<Collider>()->enabled());
  EXPECT_TRUE(enemyObj->GetComponent<Animator>()->GetBool("die"));
  // The Ref turns false once the object is destroyed, whereas the raw enemyObj would dangle. The
  // two waits, to 2.9 s and 3.1 s, bracket a removal about 3 s after death.
  Ref<SceneObject> corpse(enemyObj);
  RunSeconds(2.9f);
  EXPECT_TRUE(corpse);
  RunSeconds(0.2f);
  EXPECT_FALSE(corpse);
}

TEST_F(EnemyTest, HitsAfterDeathLowerHealthAndBleedButReportTheKillOnce) {
  Wake();
  LogCapture log;
  const std::size_t before = BloodEffects();
  for (int i = 0; i < 6; ++i) enemy->TakeDamage({0, 1.3f, 0.3f}, {0, 0, 1});
  // Six hits of 25 take 150 from 100. Health is allowed below zero, while the bar stops at 0.
  EXPECT_FLOAT_EQ(enemy->currentHealth, -50.0f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_EQ(BloodEffects(), before + 6);
  EXPECT_EQ(log.Count("Enemy died!"), 1);
  EXPECT_EQ(gpm->kill_count, 1);
  RunSeconds(1.6f);  // blood lives 1.5 s
  EXPECT_EQ(BloodEffects(), before);
}

TEST_F(EnemyTest, ABloodEffectFacesAlongTheHitNormal) {
  Wake();
  // The normal points along x, away from the default forward of +z, so an effect that was never
  // turned would fail.
  enemy->TakeDamage({1, 1.3f, 0}, {1, 0, 0});
  std::vector<ParticleEffect*> effects = World::Get().FindComponents<ParticleEffect>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NEAR(glm::length(effects[0]->transform().forward() - Vec3(1, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(effects[0]->transform().position() - Vec3(1, 1.3f, 0)), 0.0f, 1e-4f);
}

TEST_F(EnemyTest, TheFollowUpEnemyWakesAtDeath) {
  SceneObject* next = MakeEnemy("Next", {3, 0, 0});
  enemy->next_enemy = next;
  Wake();
  // Three hits leave 25 health, so the next enemy must still be asleep; the fourth kills and wakes
  // it.
  for (int i = 0; i < 3; ++i) enemy->TakeDamage({0, 1, 0}, {0, 0, 1});
  EXPECT_FALSE(next->activeSelf());
  enemy->TakeDamage({0, 1, 0}, {0, 0, 1});
  EXPECT_TRUE(next->activeSelf());
  // Activation alone does not start the follower; its health and state are set in the frame that
  // follows.
  Run(1);
  Enemy* follower = next->GetComponent<Enemy>();
  EXPECT_FLOAT_EQ(follower->currentHealth, 100.0f);  // its own start-up ran
  EXPECT_NE(follower->currentState, AIState::Idle);
}

TEST_F(EnemyTest, StandAndShootFiresFiveShotsApartThenReloads) {
  // Set before Wake because the start-up picks the first state from it: Standing here, InCover for
  // the default type.
  enemy->enemyType = EnemyType::StandAndShoot;
  Wake();
  EXPECT_EQ(enemy->currentState, AIState::Standing);
  Animator* anim = enemyObj->GetComponent<Animator>();
  std::vector<float> shots;
  std::vector<float> reloadStarts, reloadEnds;
  int ammo = enemy->currentAmmo;
  bool reloading = false;
  float health = playerHealth->health;
  for (int i = 0; i < static_cast<int>(16.0f / kFrame); ++i) {
    // Read before the step, because the shot is taken during that step and the animation may have
    // moved on afterwards.
    const bool firing = anim->GetCurrentStateInfo(0).IsName("firing rifle");
    Run(1);
    const float now = Time::time();
    // A drop in ammo marks a shot. The health lost over the same frame must then be exactly one
    // hit of 15.
    if (enemy->currentAmmo < ammo) {
      shots.push_back(now);
      EXPECT_TRUE(firing) << "a round is spent only in \"firing rifle\"";
      EXPECT_FLOAT_EQ(health - playerHealth->health, 15.0f);
    }
    // Comparing with the previous frame's flag records only the moments a reload begins and ends,
    // not every frame it lasts.
    if (enemy->isReloading && !reloading) reloadStarts.push_back(now);
    if (!enemy->isReloading && reloading) {
      reloadEnds.push_back(now);
      EXPECT_EQ(enemy->currentAmmo, 5);
    }
    EXPECT_EQ(enemy->currentState, AIState::Standing);  // never hides
    ammo = enemy->currentAmmo;
    reloading = enemy->isReloading;
    health = playerHealth->health;
  }
  ASSERT_GE(reloadStarts.size(), 1u);
  ASSERT_GE(reloadEnds.size(), 1u);
  // Five shots before the reload and at least one after it. These three asserts also guard the
  // indexing below.
  ASSERT_GE(shots.size(), 6u);
  // Five shots, 1.5 s apart, before the first reload.
  int before = 0;
  for (float t : shots) before += t < reloadStarts[0] ? 1 : 0;
  EXPECT_EQ(before, 5);
  for (int i = 1; i < before; ++i) {
    // A shot falls on the first frame at or after its due time, so a gap may exceed 1.5 s by up to
    // a frame but not fall short; 1e-4 covers float rounding.
    EXPECT_GE(shots[i] - shots[i - 1], 1.5f - 1e-4f);
    EXPECT_LE(shots[i] - shots[i - 1], 1.5f + kFrame + 1e-4f);
  }
  EXPECT_NEAR(reloadEnds[0] - reloadStarts[0], 2.0f, kFrame + 1e-4f);
  for (float t : shots) EXPECT_FALSE(t > reloadStarts[0] && t <= reloadEnds[0]) << "no shot while reloading";
}

TEST_F(EnemyTest, NormalCoverCycleHidesThreeSecondsAndStandsTwo) {
  // Created before Wake, so hits is a running total that includes the waking frame.
  LogCapture log;
  Wake();
  struct Phase {
    AIState state;
    float start;
  };
  std::vector<Phase> phases{{enemy->currentState, Time::time()}};
  std::vector<int> hitsPerPhase{0};
  int hits = log.Count("Player hit!");
  for (int i = 0; i < static_cast<int>(16.0f / kFrame); ++i) {
    Run(1);
    const int nowHits = log.Count("Player hit!");
    // The new phase is opened before the frame's hits are credited, so a hit in the frame of a
    // change counts toward the new state.
    if (enemy->currentState != phases.back().state) {
      phases.push_back({enemy->currentState, Time::time()});
      hitsPerPhase.push_back(0);
    }
    hitsPerPhase.back() += nowHits - hits;
    hits = nowHits;
  }
  ASSERT_GE(phases.size(), 5u);
  EXPECT_EQ(phases[0].state, AIState::InCover);
  // The first phase is checked on its own below, and the last is skipped because the 16 s run cuts
  // it off at an arbitrary point.
  for (std::size_t i = 1; i + 1 < phases.size(); ++i) {
    const float length = phases[i + 1].start - phases[i].start;
    if (phases[i].state == AIState::Standing) {
      EXPECT_NEAR(length, 2.0f, kFrame + 1e-4f);
      EXPECT_LE(hitsPerPhase[i], 2);
    } else {
      EXPECT_EQ(phases[i].state, AIState::InCover);
      EXPECT_NEAR(length, 3.0f, kFrame + 1e-4f);
      EXPECT_EQ(hitsPerPhase[i], 0) << "no shots from cover";
    }
  }
  EXPECT_NEAR(phases[1].start - phases[0].start, 3.0f, kFrame + 1e-4f);
  EXPECT_GE(hits, 1);
  // Each logged hit costs 2 health in this variant, against 15 for StandAndShoot, so three hits
  // would leave 994.
  EXPECT_FLOAT_EQ(playerHealth->health, 1000.0f - 2.0f * hits);
}

TEST_F(EnemyTest, FacesThePlayerButNotWhenHeIsStraightAbove) {
  player->transform().SetPosition({10, 0, 0});
  Wake();
  RunSeconds(2.0f);
  EXPECT_NEAR(glm::length(enemyObj->transform().forward() - Vec3(1, 0, 0)), 0.0f, 1e-3f);
  // With the player directly overhead the horizontal direction has no length, so there is nothing
  // to turn toward and the rotation must hold.
  player->transform().SetPosition({0, 8, 0});
  const Quat before = enemyObj->transform().rotation();
  RunSeconds(1.0f);
  EXPECT_NEAR(AngleBetween(before, enemyObj->transform().rotation()), 0.0f, 1e-3f);
}

TEST_F(EnemyTest, AShotAtSomeoneNotTaggedPlayerHurtsNobody) {
  enemy->enemyType = EnemyType::StandAndShoot;
  Wake();
  // The tag changes after Wake, when the enemy already holds its reference to the player, so it
  // goes on shooting and the tag must decide whether the hit counts.
  player->tag = "Untagged";  // as after the player's death
  RunSeconds(5.0f);
  EXPECT_FLOAT_EQ(playerHealth->health, 1000.0f);
  // Without this check an enemy that never fired would pass as well.
  EXPECT_LT(enemy->currentAmmo, 5);  // it did fire
}

struct CoverCase {
  const char* name;
  Vec3 coverAt;
  int coverLayer;
  // Whether the enemy is given cover_pos. The crate only decides if cover counts; the spot is what
  // the enemy ends up with.
  bool withSpot;
  bool expectSpot;
};

TEST_F(EnemyTest, CoverCountsOnlyOnTheMaskWithinTheRadius) {
  const int coverLayer = 11;
  const CoverCase cases[] = {
      {"cover in range", {0, 0.5f, 5}, coverLayer, true, true},
      {"cover beyond the radius", {0, 0.5f, 40}, coverLayer, true, false},
      {"cover on another layer", {0, 0.5f, 5}, 0, true, false},
      {"no cover spot", {0, 0.5f, 5}, coverLayer, false, false},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the level by hand for each case, so no crate carries over and enemy and player
    // point into the new world. GoogleTest's own SetUp and TearDown still wrap the whole loop.
    TearDown();
    SetUp();
    SceneObject* box = World::Get().CreateObject("Crate");
    box->layer = c.coverLayer;
    box->transform().SetPosition(c.coverAt);
    box->AddComponent<BoxCollider>();
    SceneObject* spot = World::Get().CreateObject("Spot");
    spot->transform().SetPosition({2, 0, 4});
    // The mask has one bit per layer: 1 << 11 accepts layer 11 alone, so the crate on layer 0 is
    // not seen.
    enemy->coverMask = 1u << coverLayer;
    if (c.withSpot) enemy->cover_pos = spot;
    LogCapture log;
    Wake();
    // The search is logged in all four cases, so a null spot means cover was turned down, not that
    // no one looked.
    EXPECT_TRUE(log.Contains("find nearest"));
    EXPECT_EQ(enemy->coverSpot.Get(), c.expectSpot ? spot : nullptr);
  }
}

}  // namespace
