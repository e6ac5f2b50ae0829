// The soldier's health: the critical threshold and death, the label and bar, the trailing placeholder,
// hurt indicators per shooter and their fade, hit sounds and the death sequence.
#include <cmath>

#include "HealthHudFixture.h"
#include "platform/core/Log.h"
#include "platform/math/Scalar.h"

namespace peek::test {
namespace {

using PlayerHealthTest = HealthHudFixture;

// The HUD parts are compared by pointer, which proves that PlayerHealth found the very children
// built in SetUp and not others of the same kind. Only healthHUD is wired by hand; the rest is
// filled in by the time Begin returns.
TEST_F(PlayerHealthTest, CreationTakesTheHudChildrenAndShowsFullHealth) {
  Begin();
  EXPECT_FLOAT_EQ(health->totalHealth, 100.0f);
  EXPECT_EQ(health->criticalHud.Get(), blink);
  EXPECT_EQ(health->healthBar.Get(), bar);
  EXPECT_EQ(health->placeHolderBar.Get(), placeholder);
  EXPECT_EQ(health->healthLabel.Get(), label);
  EXPECT_FLOAT_EQ(health->originalBarScale, kBarWidth);
  EXPECT_EQ(label->text, "100");
  ASSERT_TRUE(health->hurtHUD);
  EXPECT_EQ(&health->hurtHUD->owner(), player);
  EXPECT_TRUE(health->IsFullLife());
  EXPECT_FALSE(frame->activeSelf());  // the frame's start-up hid it
}

// Damages are dealt in order within one life. The critical flag is expected to stay as it was at
// the moment of death.
struct ThresholdCase {
  const char* name;
  std::vector<float> damages;
  bool dead;
  bool critical;
};

TEST_F(PlayerHealthTest, CriticalThresholdAndDeath) {
  const ThresholdCase cases[] = {
      {"exactly critical starts the blink", {70}, false, true},
      {"just above critical does not", {69.5f}, false, false},
      {"from above critical straight to 0 dies without blinking", {100}, true, false},
      {"from above critical to below 0 dies without blinking", {150}, true, false},
      {"exactly 0 after critical is death", {80, 20}, true, true},
      {"a little health left is life", {99.5f}, false, true},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A dead player and a stopped clock would spoil the next case, so each one gets a new scene.
    // The calls still pair up with the ones the test framework makes around the test.
    TearDown();
    SetUp();
    Begin();
    for (float d : c.damages) Hit(d);
    EXPECT_EQ(health->dead, c.dead);
    EXPECT_EQ(health->critical, c.critical);
    EXPECT_EQ(blink->blink, c.critical);
    EXPECT_EQ(World::Get().clock().timeScale, c.dead ? 0.0f : 1.0f);
  }
}

TEST_F(PlayerHealthTest, TheBlinkStartsOncePerLife) {
  Begin();
  Hit(70);  // exactly criticalHealth
  ASSERT_TRUE(blink->blink);
  EXPECT_TRUE(frame->activeSelf());
  // 25 frames are 1.25 seconds.
  Run(25);  // past the first fade-in: the grading ramp froze
  ASSERT_EQ(blink->colorGradeFactor, 0);
  // Kept so that the second hit, which leaves health at 20 and still critical, can be shown not to
  // touch the blink's state.
  const int fade = blink->fadeFactor;
  Hit(10);
  // A second StartBlink would have restarted the ramp.
  EXPECT_EQ(blink->colorGradeFactor, 0);
  EXPECT_EQ(blink->fadeFactor, fade);
}

struct LabelCase {
  float damage;
  const char* label;
};

TEST_F(PlayerHealthTest, LabelShowsTheIntegerPartAndTheBarScales) {
  const LabelCase cases[] = {{0.5f, "99"}, {30.7f, "69"}, {99.5f, "0"}, {50.0f, "50"}, {0.0f, "100"}};
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    Begin();
    Hit(c.damage);
    EXPECT_EQ(label->text, c.label);
    EXPECT_NEAR(bar->width(), kBarWidth * (100.0f - c.damage) / 100.0f, 1e-3f);
    EXPECT_NEAR(bar->height(), 30.0f, 1e-4f);
  }
}

// The bar jumps to 150 at once while the placeholder stays at 300 and then closes a tenth of the
// gap per frame, so the first frame brings it to 285.
TEST_F(PlayerHealthTest, PlaceholderTrailsTheBarAndFreezesWithTheGame) {
  Begin();
  Hit(50);
  ASSERT_NEAR(bar->width(), 150.0f, 1e-3f);
  EXPECT_NEAR(placeholder->width(), kBarWidth, 1e-3f);
  Run(1);
  // One frame closes 2 * frame time of the gap.
  EXPECT_NEAR(placeholder->width(), kBarWidth + (150.0f - kBarWidth) * 2.0f * kFrame, 1e-2f);
  float last = placeholder->width();
  // Each step takes a share of what is left, so the placeholder keeps shrinking but must not reach
  // or pass the bar's 150 within these frames.
  for (int i = 0; i < 40; ++i) {
    Run(1);
    EXPECT_LT(placeholder->width(), last);
    EXPECT_GT(placeholder->width(), 150.0f);
    last = placeholder->width();
  }
  // The placeholder moves by scaled time, so with a scale of 0 ten more frames must leave it where
  // it was.
  Time::SetTimeScale(0.0f);
  Run(10);
  EXPECT_FLOAT_EQ(placeholder->width(), last);
}

// Indicators are keyed by the shooter's hash code, so the second hit from the right reuses the
// first entry and only the left shooter adds another. With the camera looking along +Z, a shooter
// at +X gives -90 degrees and one at -X gives 90.
TEST_F(PlayerHealthTest, OneIndicatorPerShooterTurnedTowardIt) {
  Begin();
  SceneObject* right = Shooter("Right", {10, 0, 0});
  SceneObject* left = Shooter("Left", {-10, 0, 0});
  Hit(5, right);
  Hit(5, right);
  ASSERT_EQ(health->hurtHUD->hurtUIdata.size(), 1u);
  Hit(5, left);
  ASSERT_EQ(health->hurtHUD->hurtUIdata.size(), 2u);
  EXPECT_EQ(hud->transform().childCount(), 2 + 2);  // the frame and the bar group, then the two indicators
  // Angles are wrapped into the signed range because -90 may be read back as 270. The lookup
  // throws if the shooter has no entry.
  auto angleOf = [&](SceneObject* s) {
    Image* img = health->hurtHUD->hurtUIdata.at(HurtHUD::HashCodeOf(*s)).hurtImg.Get();
    return WrapAngle180(img->transform().localEulerAngles().z);
  };
  EXPECT_NEAR(angleOf(right), -90.0f, 1e-3f);
  EXPECT_NEAR(angleOf(left), 90.0f, 1e-3f);
  // The indicator follows its shooter as it moves.
  right->transform().SetPosition({0, 0, -10});
  Run(1);
  // Straight behind can come out as 180 or -180, which are the same direction, so the sign is
  // dropped.
  EXPECT_NEAR(std::fabs(angleOf(right)), 180.0f, 1e-3f);
}

// Alpha falls by 0.8 per second, so a full fade takes 1 / 0.8 = 1.25 seconds. After 12 frames it
// stands at 1 - 0.48 = 0.52.
TEST_F(PlayerHealthTest, AnIndicatorFadesOutInOneAndAQuarterSecondsUnlessHitAgain) {
  Begin();
  SceneObject* shooter = Shooter("Shooter", {0, 0, 10});
  Hit(5, shooter);
  HurtHUD& hurt = *health->hurtHUD;
  Image* img = hurt.hurtUIdata.begin()->second.hurtImg.Get();
  Run(12);  // 0.6 s
  EXPECT_NEAR(img->color.a, 1.0f - 0.8f * 0.6f, 1e-4f);
  Hit(5, shooter);  // the same shooter: alpha back to 1, no new indicator
  EXPECT_FLOAT_EQ(img->color.a, 1.0f);
  ASSERT_EQ(hurt.hurtUIdata.size(), 1u);
  // The reference turns false when the object is destroyed, whereas the raw image pointer could
  // not be asked after that.
  Ref<SceneObject> indicator(&img->owner());
  // Counted from the second hit, alpha is now about 0.04, so the indicator must still exist. Had
  // the hit not restarted the fade, it would be gone by now.
  Run(24);  // 1.2 s
  EXPECT_TRUE(indicator);
  EXPECT_EQ(hurt.hurtUIdata.size(), 1u);
  Run(3);  // 1.35 s
  EXPECT_FALSE(indicator);
  EXPECT_TRUE(hurt.hurtUIdata.empty());
}

// With the shooter gone there is no position to follow, so the last angle of -90 must hold. The 27
// frames in total make 1.35 seconds, just past the 1.25 of a full fade.
TEST_F(PlayerHealthTest, AnIndicatorWhoseShooterIsDestroyedKeepsItsDirectionAndFades) {
  Begin();
  SceneObject* shooter = Shooter("Shooter", {10, 0, 0});
  Hit(5, shooter);
  Image* img = health->hurtHUD->hurtUIdata.begin()->second.hurtImg.Get();
  Ref<SceneObject> indicator(&img->owner());
  World::Get().Destroy(shooter);
  Run(2);
  // The image is read below, so the test must stop here if the indicator is already gone.
  ASSERT_TRUE(indicator);
  EXPECT_NEAR(WrapAngle180(img->transform().localEulerAngles().z), -90.0f, 1e-3f);
  Run(25);
  EXPECT_FALSE(indicator);
}

TEST_F(PlayerHealthTest, AHitWithNoOriginShowsNoIndicatorButCountsInFull) {
  Begin();
  // Counted after creation, so only the sound of the hit itself can make the difference.
  const std::size_t sounds = Audio::Recorded().size();
  Hit(40);
  EXPECT_TRUE(health->hurtHUD->hurtUIdata.empty());
  EXPECT_FLOAT_EQ(health->health, 60.0f);
  EXPECT_EQ(label->text, "60");
  EXPECT_EQ(Audio::Recorded().size(), sounds + 1);
}

TEST_F(PlayerHealthTest, EveryHitPlaysOneHitClipQuietlyAtTheHitPoint) {
  Begin();
  Audio::ClearRecorded();
  Hit(10);
  Hit(200);  // the killing hit too
  int hits = 0;
  for (const RecordedSound& s : Audio::Recorded()) {
    // Matches the start of the name because either of the two hit clips may be chosen. It also
    // leaves out the death sound, which the second hit adds.
    if (s.clip.find("sounds/hit") != 0) continue;
    ++hits;
    EXPECT_FLOAT_EQ(s.volume, 0.1f);
    EXPECT_EQ(s.position, Vec3(0, 1.5f, 0));
  }
  EXPECT_EQ(hits, 2);
}

TEST_F(PlayerHealthTest, WithoutHitClipsTheHitIsStillApplied) {
  // Cleared before Begin, so the player is created without hit clips.
  health->hitClips.clear();
  Begin();
  Audio::ClearRecorded();
  LogCapture log;
  Hit(10);
  EXPECT_TRUE(Audio::Recorded().empty());
  EXPECT_FLOAT_EQ(health->health, 90.0f);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
}

// Everything the death must change is first set to the opposite: behaviours on, aim and cover
// true, speed 2. Otherwise the checks would pass even if the death did nothing.
TEST_F(PlayerHealthTest, DeathSequence) {
  Begin();
  ownBehaviour->SetEnabled(true);
  childBehaviour->SetEnabled(true);
  animator->SetBool("Aim", true);
  animator->SetBool("Cover", true);
  animator->SetFloat("Speed", 2.0f);
  const int ads = Interstitials();
  Audio::ClearRecorded();
  Hit(120);
  EXPECT_TRUE(health->dead);
  EXPECT_EQ(player->layer, 0);
  EXPECT_EQ(player->tag, "Untagged");
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FALSE(weaponHud->activeSelf());
  EXPECT_FALSE(animator->GetBool("Aim"));
  EXPECT_FALSE(animator->GetBool("Cover"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
  EXPECT_TRUE(animator->GetBool("die"));
  EXPECT_FALSE(ownBehaviour->enabled());
  EXPECT_FALSE(childBehaviour->enabled());
  bool deathSound = false;
  // The killing hit records a hit sound as well, so the whole list is searched for the death clip.
  // It is expected at the player's own position and not at the hit point.
  for (const RecordedSound& s : Audio::Recorded())
    if (s.clip == "sounds/death.wav") deathSound = s.volume == 5.0f && s.position == player->transform().position();
  EXPECT_TRUE(deathSound);
  EXPECT_EQ(World::Get().clock().timeScale, 0.0f);
  EXPECT_TRUE(failPanel->activeSelf());
  EXPECT_EQ(Interstitials(), ads + 1);
}

// The death stops the clock, and the fade runs on scaled time. Fifty frames would be 2.5 seconds,
// twice a full fade, yet alpha must not move.
TEST_F(PlayerHealthTest, AfterDeathIndicatorsStopFading) {
  Begin();
  SceneObject* shooter = Shooter("Shooter", {0, 0, 10});
  Hit(5, shooter);
  Image* img = health->hurtHUD->hurtUIdata.begin()->second.hurtImg.Get();
  Run(5);
  Hit(200, shooter);
  // Read after the killing hit, because a hit from the same shooter sets alpha back to 1.
  const float alpha = img->color.a;
  Run(50);
  EXPECT_FLOAT_EQ(img->color.a, alpha);
}

}  // namespace
}  // namespace peek::test
