// The critical frame: its start-up, the pulse and the grading ramp at the default step, a repeated start,
// the stop after the last fade-in, the frozen clock, the respawn filter; and the recoil shake.
#include "HealthHudFixture.h"
#include "health/PlayerRecoilShake.h"

namespace peek::test {
namespace {

class BlinkHudTest : public HealthHudFixture {
protected:
  void SetUp() override {
    HealthHudFixture::SetUp();
    Begin();
  }
  float Alpha() const { return frameImage->color.a; }
  const ColorGrading& grading() const { return volume->profile.colorGrading; }
};

TEST_F(BlinkHudTest, StartUpTakesTheColourAndHidesTheFrame) {
  EXPECT_EQ(blink->hud.Get(), frameImage);
  EXPECT_FLOAT_EQ(blink->originalColor.a, 0.5f);
  EXPECT_FLOAT_EQ(blink->noAlphaColor.a, 0.0f);
  EXPECT_FLOAT_EQ(blink->noAlphaColor.r, 0.8f);
  EXPECT_FALSE(frame->activeSelf());
  EXPECT_FALSE(blink->blink);
  EXPECT_EQ(blink->colorGradingLayer(), &volume->profile.colorGrading);
  EXPECT_EQ(blink->bloomLayer(), &volume->profile.bloom);
}

struct RampSample {
  int frames;       ///< frames run since StartBlink
  float grade;      ///< expected grading fraction written by the last frame
  float fade;       ///< expected fade fraction written by the last frame
};

TEST_F(BlinkHudTest, GradingRampsDuringTheFirstFadeInThenHoldsWhileTheFramePulses) {
  blink->StartBlink();
  EXPECT_TRUE(frame->activeSelf());
  // Each frame writes the values of the timers as they stood before it advanced them (0.05 s per frame).
  // The alpha is 0.5 at full; the grading reaches full when the first fade-in ends and then stays.
  const RampSample samples[] = {
      {1, 0.0f, 0.0f},   {11, 0.5f, 0.5f},  {21, 1.0f, 1.0f}, {31, 1.0f, 0.5f},
      {41, 1.0f, 0.0f},  {51, 1.0f, 0.5f},  {61, 1.0f, 1.0f}, {200, 1.0f, -1.0f},
  };
  int ran = 0;
  for (const RampSample& s : samples) {
    Run(s.frames - ran);
    ran = s.frames;
    SCOPED_TRACE(s.frames);
    EXPECT_NEAR(grading().saturation, -30.0f * s.grade, 1e-3f);
    EXPECT_NEAR(grading().brightness, -10.0f * s.grade, 1e-3f);
    EXPECT_NEAR(volume->profile.bloom.intensity, 7.0f * s.grade, 1e-3f);
    if (s.fade >= 0.0f) {
      EXPECT_NEAR(Alpha(), 0.5f * s.fade, 0.051f);  // a flip may land one frame late on float sums
    }
    EXPECT_FLOAT_EQ(frameImage->color.r, 0.8f);  // only alpha changes
  }
  EXPECT_TRUE(blink->blink);
  EXPECT_TRUE(frame->activeSelf());
}

TEST_F(BlinkHudTest, ASecondStartKeepsTheFadeAndTheFullGrading) {
  blink->StartBlink();
  Run(30);  // fading out, the grading frozen at full
  const float timer = blink->fadeTimer;
  const int direction = blink->fadeFactor;
  ASSERT_EQ(direction, -1);
  blink->StartBlink();
  EXPECT_FLOAT_EQ(blink->fadeTimer, timer);
  EXPECT_EQ(blink->fadeFactor, direction);
  Run(1);
  EXPECT_NEAR(grading().saturation, -30.0f, 1e-3f);
  EXPECT_NEAR(volume->profile.bloom.intensity, 7.0f, 1e-3f);
}

TEST_F(BlinkHudTest, TimeScaleZeroFreezesFadeAndGrading) {
  blink->StartBlink();
  Run(8);
  Time::SetTimeScale(0.0f);
  Run(1);  // writes the image from the timer as the last moving frame left it
  const float fade = blink->fadeTimer, grade = blink->colorGradeTimer, alpha = Alpha();
  Run(40);
  EXPECT_FLOAT_EQ(blink->fadeTimer, fade);
  EXPECT_FLOAT_EQ(blink->colorGradeTimer, grade);
  EXPECT_FLOAT_EQ(Alpha(), alpha);
}

TEST_F(BlinkHudTest, LastTimeStopsAtTheEndOfTheNextFadeIn) {
  blink->StartBlink();
  Run(25);  // fading out
  blink->lastTime = true;
  Run(10);
  EXPECT_TRUE(blink->blink);  // a fade-out does not stop it
  Run(60);
  EXPECT_FALSE(blink->blink);
  EXPECT_FALSE(blink->lastTime);
  EXPECT_FALSE(frame->activeSelf());
}

TEST_F(BlinkHudTest, RespawnFilter) {
  blink->StartBlink();
  Run(30);
  blink->ApplyRespawnFilter();
  EXPECT_FLOAT_EQ(grading().saturation, -40.0f);
  EXPECT_FLOAT_EQ(grading().brightness, 0.0f);
  EXPECT_FLOAT_EQ(volume->profile.bloom.intensity, 0.0f);
}

TEST_F(BlinkHudTest, RecoilShakeJittersWithinItsShrinkingMagnitudeThenEasesBack) {
  SceneObject* gun = World::Get().CreateObject("Gun");
  gun->transform().SetLocalPosition({1, 2, 3});
  auto* shake = gun->AddComponent<PlayerRecoilShake>();
  Run(1);
  ASSERT_EQ(shake->originalPosition, Vec3(1, 2, 3));
  shake->ShakeOnShoot();
  Run(2);
  shake->ShakeOnShoot();  // restarts at full strength
  EXPECT_FLOAT_EQ(shake->shakeTimer, 0.2f);
  bool moved = false;
  for (int i = 0; i < 4; ++i) {
    const float strength = shake->shakeTimer / 0.2f;
    Run(1);
    const float offset = glm::length(gun->transform().localPosition() - Vec3(1, 2, 3));
    EXPECT_LE(offset, 0.15f * strength + 1e-5f);
    moved = moved || offset > 0.0f;
  }
  EXPECT_TRUE(moved);
  Run(2);  // the timer ran out: easing back
  const float before = glm::length(gun->transform().localPosition() - Vec3(1, 2, 3));
  Run(1);
  const float after = glm::length(gun->transform().localPosition() - Vec3(1, 2, 3));
  EXPECT_NEAR(after, before * (1.0f - 2.0f * kFrame), 1e-4f);
}

}  // namespace
}  // namespace peek::test
