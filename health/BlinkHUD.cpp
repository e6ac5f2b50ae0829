// The critical frame's pulse and the grading ramp, advanced on the game clock (frozen at time scale 0).
#include "health/BlinkHUD.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Image.h"

using namespace peek;

// Pulses a warning frame and ramps the picture's grading and bloom while blink is set. StartBlink
// makes sure SetUp has run, shows the object and sets the flags; OnUpdate then drives two timers,
// one for the frame's repeated fade and one for the grading, which ramps once and holds. The
// grading is reached through the volume SetUp finds, and without one the frame still pulses.
void BlinkHUD::Describe(TypeBuilder<BlinkHUD>& t) {
  t.Field("blinkFadeStep", &BlinkHUD::blinkFadeStep).RangeAbove(0)
      .Field("fadeTimer", &BlinkHUD::fadeTimer)
      .Field("colorGradeTimer", &BlinkHUD::colorGradeTimer)
      .Field("fadeFactor", &BlinkHUD::fadeFactor)
      .Field("colorGradeFactor", &BlinkHUD::colorGradeFactor)
      .Field("blink", &BlinkHUD::blink)
      .Field("lastTime", &BlinkHUD::lastTime)
      .Method("StartBlink", &BlinkHUD::StartBlink)
      .Method("ApplyRespawnFilter", &BlinkHUD::ApplyRespawnFilter);
}

// Runs once, at the first frame or at an earlier StartBlink (a hit may come before the frame's object has
// ever been shown), so that a late start never hides a frame that is already blinking.
void BlinkHUD::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  hud = GetComponent<Image>();
  if (Image* image = hud.Get()) {
    image->SetEnabled(true);
    originalColor = image->color;
  } else {
    Log::Error("BlinkHUD on \"" + owner().name + "\": no Image on the object");
  }
  // Same colour with zero alpha, so the fade between the two changes only the opacity.
  noAlphaColor = originalColor;
  noAlphaColor.a = 0.0f;
  // The frame stays hidden until a blink starts. StartBlink therefore calls SetUp before it
  // activates the object, as the reverse order would hide it again.
  owner().SetActive(false);
  dyingSaturation = -30.0f;
  dyingBrightness = -10.0f;
  SceneObject* controller = World::Get().FindWithTag("GameController");
  volume_ = controller ? controller->GetComponent<PostProcessVolume>() : nullptr;
  if (!volume_)
    Log::Error("BlinkHUD: no PostProcessVolume on the object tagged \"GameController\"; the grading is not driven");
}

void BlinkHUD::OnStart() { SetUp(); }

ColorGrading* BlinkHUD::colorGradingLayer() const {
  PostProcessVolume* v = volume_.Get();
  return v ? &v->profile.colorGrading : nullptr;
}

Bloom* BlinkHUD::bloomLayer() const {
  PostProcessVolume* v = volume_.Get();
  return v ? &v->profile.bloom : nullptr;
}

void BlinkHUD::StartBlink() {
  SetUp();
  owner().SetActive(true);
  blink = true;
  // Cancels a pending stop, so a new call during the last pulse keeps the frame blinking.
  lastTime = false;
  colorGradeFactor = 1;
}

void BlinkHUD::ApplyRespawnFilter() {
  if (ColorGrading* g = colorGradingLayer()) {
    // Holds only while blink is false; during a blink the next OnUpdate writes its own values over
    // these.
    g->saturation = -40.0f;
    g->brightness = 0.0f;
  }
  if (Bloom* b = bloomLayer()) b->intensity = 0.0f;
}

void BlinkHUD::OnUpdate() {
  if (!blink) return;
  const float dt = Time::deltaTime();
  // Halfway through a one-second ramp g is 0.5, which with the values from SetUp gives saturation
  // -15, brightness -5 and bloom 3.5.
  const float g = Clamp01(colorGradeTimer / blinkFadeStep);
  if (ColorGrading* grading = colorGradingLayer()) {
    grading->saturation = g * dyingSaturation;
    grading->brightness = g * dyingBrightness;
  }
  if (Bloom* bloom = bloomLayer()) bloom->intensity = g * kDyingBloom;
  colorGradeTimer += dt * static_cast<float>(colorGradeFactor);

  const float f = Clamp01(fadeTimer / blinkFadeStep);
  if (Image* image = hud.Get()) {
    image->color = Color{noAlphaColor.r + (originalColor.r - noAlphaColor.r) * f,
                         noAlphaColor.g + (originalColor.g - noAlphaColor.g) * f,
                         noAlphaColor.b + (originalColor.b - noAlphaColor.b) * f,
                         noAlphaColor.a + (originalColor.a - noAlphaColor.a) * f};
  }
  fadeTimer += dt * static_cast<float>(fadeFactor);

  if (fadeTimer >= blinkFadeStep || fadeTimer <= 0.0f) {
    fadeFactor = -fadeFactor;
    // Stops the grading timer when the frame's fade reaches an end, so the look holds while the
    // frame goes on pulsing.
    colorGradeFactor = 0;
    if (fadeTimer < 0.0f) {
      fadeTimer = 0.0f;
    } else if (fadeTimer >= blinkFadeStep && lastTime) {
      // Stops with the fade timer at its upper end, so the next StartBlink opens with the frame
      // fully visible. The grading keeps its last values.
      blink = false;
      lastTime = false;
      owner().SetActive(false);
    }
  }
}
