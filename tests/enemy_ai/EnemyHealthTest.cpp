// The state-machine enemy's body: head shots, hit reactions, the health bar over its head, and the ragdoll
// death reported to the player once per killing hit, however many hits follow.
#include <gtest/gtest.h>

#include "enemy_ai/EnemyAnimation.h"
#include "enemy_ai/HealthBillboardManager.h"
#include "level/Level.h"
#include "platform/core/Log.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/enemy_ai/EnemyBodyFixture.h"

using namespace peek;
using namespace peek::testing;
using EnemyAI::EnemyAnimation;
using EnemyAI::StateController;

namespace {

// Spawns one soldier from the shipped template per case, feeds damage straight into its health
// component through Hit, and checks the results: health lost, bar width, animator flags, messages
// and ragdoll. No shot is fired; the tests control the damage and the bone. SpawnSoldier must come
// first, because it fills the soldier, health and anim pointers that Hit and the checks use.
// Frames and Seconds then move the world on, since some effects show at once and others only after
// a step. The message counters belong to the fixture and outlive any single soldier.
class EnemyHealthTest : public EnemyBodyWorld {};

// A running level that only counts the kills reported to it.
class KillCountingLevel : public Level {
public:
  int kills = 0;
  LevelManager* Record() const override { return nullptr; }
  PointToPointCover* ActivePointToPoint() const override { return nullptr; }
  bool ObjectiveShown() const override { return false; }
  // The one place that changes kills, so the count equals the number of reports made to this
  // level.
  void CheckEnemyKill() override { ++kills; }
  void ShowFailPanel() override {}
  void SetCanShoot(bool) override {}
  static void Describe(TypeBuilder<KillCountingLevel>&) {}
};

TEST_F(EnemyHealthTest, HeadShotsDealTenTimesTheDamageOnlyWithHeadshotSet) {
  struct Case {
    const char* what;
    bool headshot;
    HumanBone part;
    float expectedLoss;
    int headShotCalls;
  };
  const Case cases[] = {
      {"head, head shots on", true, HumanBone::Head, 50.0f, 1},
      {"chest, head shots on", true, HumanBone::Chest, 5.0f, 0},
      {"head, head shots off", false, HumanBone::Head, 5.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SpawnSoldier({0, 0, 0}));
    health->headshot = c.headshot;
    const float before = health->health;
    // The counter carries over from one case to the next, so each case compares the difference and
    // not the total.
    const int calls = gcCounter->headShots;
    // Hit falls back to the soldier's position and a null collider when the bone has none; without
    // this check the case would no longer test a hit on that bone.
    ASSERT_NE(BoneCollider(c.part), nullptr);
    Hit(c.part, 5.0f);
    EXPECT_FLOAT_EQ(before - health->health, c.expectedLoss);
    EXPECT_EQ(gcCounter->headShots - calls, c.headShotCalls);
    // The frame lets the destruction take effect before the next case spawns its soldier at the
    // same place.
    World::Get().Destroy(soldier);
    Frames(1);
  }
}

TEST_F(EnemyHealthTest, AHitShowsTheBarAlertsTheEnemyAndStartsOneReaction) {
  StateController* sc = SpawnSoldier({0, 0, 0});
  ASSERT_TRUE(sc);
  Frames(2);
  SceneObject* hud = health->hud();
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->activeSelf()) << "the bar hides until the first hit";
  auto* bar = hud->transform().Find("Bar")->owner().GetComponent<RectTransform>();
  // Measured before any damage, so the checks below are ratios and don't depend on the template's
  // bar size. Each hit of 25 takes a quarter of the bar: 0.75 after the first, 0.5 after the
  // second.
  const float fullWidth = bar->width();

  Hit(HumanBone::Chest, 25.0f);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FLOAT_EQ(bar->width(), fullWidth * 0.75f);
  EXPECT_TRUE(sc->variables.feelAlert);
  EXPECT_EQ(sc->personalTarget, player->transform().position()) << "the enemy knows where the shot came from";
  EXPECT_TRUE(anim->GetBool("Hit"));
  Frames(3);
  // The layer may still be blending into the reaction after three frames, so the state counts as
  // playing whether it is the current or the next one.
  ASSERT_TRUE(anim->GetCurrentStateInfo(3).IsName("Hit") || anim->GetNextStateInfo(3).IsName("Hit"))
      << "the reaction plays on the hit layer";

  // A second hit during the reaction does not restart it, but still counts in full.
  sc->variables.feelAlert = false;
  // The alert flag was cleared just before, so finding it set afterwards can only be the work of
  // this hit.
  Hit(HumanBone::Chest, 25.0f);
  // The first hit's flag was used up when the reaction started; a true here would mean the second
  // hit had asked for another.
  EXPECT_FALSE(anim->GetBool("Hit"));
  EXPECT_FLOAT_EQ(bar->width(), fullWidth * 0.5f);
  EXPECT_TRUE(sc->variables.feelAlert);
}

TEST_F(EnemyHealthTest, TheBarFadesOverTheSecondHalfAndHidesAtTheEnd) {
  ASSERT_TRUE(SpawnSoldier({0, 0, 0}));
  Frames(2);
  SceneObject* hud = health->hud();
  auto* billboard = hud->GetComponent<HealthBillboardManager>();
  Image* back = hud->transform().Find("HUD")->owner().GetComponent<Image>();
  const float alpha = back->color.a;
  const float duration = billboard->decayDuration;
  Hit(HumanBone::Chest, 1.0f);
  // The waits add up: the checks fall at 0.45, 0.75 and 1.05 of the decay time. At 0.75 the fade
  // is halfway through its second half, so an even fade leaves about 0.5 of the alpha, well inside
  // the 0.25 to 0.75 band. The last check falls just past the end.
  Seconds(duration * 0.45f);
  EXPECT_FLOAT_EQ(back->color.a, alpha) << "full opacity through the first half";
  Seconds(duration * 0.3f);
  EXPECT_LT(back->color.a, alpha * 0.75f);
  EXPECT_GT(back->color.a, alpha * 0.25f);
  EXPECT_TRUE(hud->activeSelf());
  Seconds(duration * 0.3f);
  EXPECT_FALSE(hud->activeSelf());
  // A new hit shows it again at full opacity.
  Hit(HumanBone::Chest, 1.0f);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FLOAT_EQ(back->color.a, alpha);
}

TEST_F(EnemyHealthTest, DeathHandsTheBodyToTheRagdollAndReportsEveryKillingHit) {
  ASSERT_TRUE(SpawnSoldier({0, 0, 0}));
  Frames(2);
  // Gathered before the death so that the same bodies can be checked on both sides of it; the
  // argument includes inactive children.
  std::vector<Rigidbody*> bodies = soldier->GetComponentsInChildren<Rigidbody>(true);
  ASSERT_GE(bodies.size(), 10u) << "the body template carries a rigid body on each limb";
  for (Rigidbody* b : bodies) EXPECT_TRUE(b->isKinematic()) << "no ragdoll while alive";
  ASSERT_NE(health->weapon(), nullptr);

  // Two hits of 60 against a full health of 100: the first leaves 40, the second takes it below
  // zero and kills.
  Hit(HumanBone::Chest, 60.0f);
  EXPECT_FALSE(health->dead);
  EXPECT_EQ(playerCounter->killed, 0);
  Hit(HumanBone::Chest, 60.0f);
  EXPECT_TRUE(health->dead);
  EXPECT_EQ(playerCounter->killed, 1);
  // Checked before any frame passes: the bodies are released within the killing call itself, while
  // the removal of the components is checked after a step.
  for (Rigidbody* b : bodies) EXPECT_FALSE(b->isKinematic());
  Frames(1);
  EXPECT_EQ(soldier->GetComponent<StateController>(), nullptr);
  EXPECT_EQ(soldier->GetComponent<EnemyAnimation>(), nullptr);
  EXPECT_EQ(soldier->GetComponent<NavMeshAgent>(), nullptr);
  EXPECT_FALSE(anim->enabled());
  EXPECT_NE(soldier->GetComponent<SkinnedMeshRenderer>(), nullptr) << "the body is still drawn";
  EXPECT_EQ(health->weapon(), nullptr);
  EXPECT_EQ(health->hud(), nullptr);

  // The corpse keeps taking hits: each one reports the kill again, none kills again.
  const float afterDeath = health->health;
  Hit(HumanBone::Chest, 10.0f);
  Hit(HumanBone::Head, 10.0f);
  EXPECT_EQ(playerCounter->killed, 3);
  // 10 + 10 = 20; a tenfold head shot would have made it 10 + 100 = 110.
  EXPECT_FLOAT_EQ(health->health, afterDeath - 20.0f) << "a dead body takes no head-shot bonus";
  EXPECT_EQ(gcCounter->headShots, 0);
}

// In a level the soldier's death is one kill of the cover point's quota, however often the corpse is hit.
TEST_F(EnemyHealthTest, ADeathCountsOnceTowardTheRunningLevelsQuota) {
  RegisterComponent<KillCountingLevel>("KillCountingLevel");
  KillCountingLevel* level = World::Get().CreateObject("Flow")->AddComponent<KillCountingLevel>();
  // A static pointer, so it has to be reset at the end or later tests would see this test's level.
  Level::current = level;

  ASSERT_TRUE(SpawnSoldier({0, 0, 0}));
  Frames(2);
  // The first hit leaves 40 health, the second kills, and the last two strike the corpse. The
  // level's count stays at 1, while the player hears of hits two, three and four.
  const struct {
    HumanBone part;
    float damage;
    int killsAfter;
  } hits[] = {{HumanBone::Chest, 60.0f, 0}, {HumanBone::Chest, 60.0f, 1}, {HumanBone::Chest, 30.0f, 1},
              {HumanBone::Head, 30.0f, 1}};
  for (const auto& h : hits) {
    Hit(h.part, h.damage);
    EXPECT_EQ(level->kills, h.killsAfter);
  }
  EXPECT_EQ(playerCounter->killed, 3) << "the player still hears of every hit of the corpse";
  Level::current = nullptr;
}

TEST_F(EnemyHealthTest, TheRagdollFallsAndItsJointsHoldItTogether) {
  ASSERT_TRUE(SpawnSoldier({0, 0, 0}));
  Frames(2);
  Transform* head = anim->GetBoneTransform(HumanBone::Head);
  Transform* hips = anim->GetBoneTransform(HumanBone::Hips);
  // The bone used is the right lower arm, so the distance below runs from the forearm to the hips.
  Transform* hand = anim->GetBoneTransform(HumanBone::RightLowerArm);
  const float standingHead = head->position().y;
  const float headToHips = Distance(head->position(), hips->position());
  const float handToHips = Distance(hand->position(), hips->position());
  EXPECT_FALSE(soldier->GetComponentsInChildren<CharacterJoint>().empty());
  health->TakeDamage(head->position(), {0, 0, 1}, 1000.0f, nullptr, nullptr);
  ASSERT_TRUE(health->dead);
  Seconds(3.0f);
  EXPECT_LT(head->position().y, standingHead - 0.8f) << "the body is down";
  EXPECT_GT(head->position().y, -0.2f) << "and lies on the floor, not under it";
  // The head must keep its distance both ways, but the arm has only an upper limit, because a
  // falling arm may fold in towards the hips.
  EXPECT_NEAR(Distance(head->position(), hips->position()), headToHips, 0.2f);
  EXPECT_LT(Distance(hand->position(), hips->position()), handToHips + 0.3f) << "the limbs stay attached";
}


// Kills the enemy from a frame's update hooks, as the player's shot does: before that frame's animation.
class KillEnemyInUpdate : public Component {
public:
  Ref<EnemyAI::EnemyHealth> victim;
  bool armed = false;
  void OnUpdate() override {
    if (!armed) return;
    // Disarmed before the hit, so the kill happens in one update only.
    armed = false;
    if (EnemyAI::EnemyHealth* h = victim.Get()) h->TakeDamage(h->transform().position(), {0, 0, 1}, 1e6f, nullptr, nullptr);
  }
  static void Describe(TypeBuilder<KillEnemyInUpdate>&) {}
};

// A soldier killed in the frame his reload ends: the body keeps no controller to take the reload's end
// event, and none is asked for; nothing logs a missing receiver or any other error.
TEST_F(EnemyHealthTest, AKillInTheFrameTheReloadEndsLogsNoMissingReceiver) {
  if (!TypeRegistry::Get().Find("KillEnemyInUpdate")) RegisterComponent<KillEnemyInUpdate>("KillEnemyInUpdate");
  StateController* sc = SpawnSoldier({0, 0, 0});
  ASSERT_TRUE(sc);
  Frames(2);
  constexpr int kArms = 1;
  constexpr float kReloadEndsAt = 0.95f;
  // What the reload action does on an empty magazine.
  sc->bullets = 0;
  sc->reloading = true;
  anim->SetTrigger("Reload");
  // Waits at most 30 frames for the arms layer to enter the reload; the assertion after it tells a
  // timeout from success.
  for (int i = 0; i < 30 && !anim->GetCurrentStateInfo(kArms).IsName("Reload"); ++i) Frames(1);
  ASSERT_TRUE(anim->GetCurrentStateInfo(kArms).IsName("Reload"));
  // The share of the clip that one frame covers. With a 2 s clip and a 0.05 s frame it would be
  // 0.025, and the loop below would stop at the first time from 0.925 on, so that the next frame
  // crosses 0.95.
  const float step = kAiFrame / anim->GetCurrentStateInfo(kArms).length;
  for (int i = 0; i < 600 && anim->GetCurrentStateInfo(kArms).normalizedTime < kReloadEndsAt - step; ++i) Frames(1);
  // Makes sure that the wait did not run past the end point, which would put the kill in the wrong
  // frame.
  ASSERT_LT(anim->GetCurrentStateInfo(kArms).normalizedTime, kReloadEndsAt);
  ASSERT_TRUE(sc->reloading) << "the reload has not ended yet";

  auto* killer = World::Get().CreateObject("Killer")->AddComponent<KillEnemyInUpdate>();
  killer->victim = health;
  killer->armed = true;
  // Starts just before the killing frame, so messages from the set-up are not counted.
  LogCapture log;
  Frames(1);
  ASSERT_TRUE(health->dead);
  Seconds(2.0f);
  EXPECT_FALSE(log.Contains("has no receiver"));
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
