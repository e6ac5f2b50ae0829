// The critical-health warning: a full-screen frame image that pulses in and out while the whole picture
// is pushed toward a desaturated, darker, glowing look through the post-processing volume on the object
// tagged "GameController".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Image;
class PostProcessVolume;
struct ColorGrading;
struct Bloom;
}  // namespace peek

class BlinkHUD : public peek::Component {
public:
  static constexpr float kDyingBloom = 7.0f;  ///< bloom intensity at full effect (0..20)

  float blinkFadeStep = 1.0f;  ///< seconds of one fade (in or out) and of the grading ramp, > 0
  peek::Ref<peek::Image> hud;
  peek::Color originalColor{1.0f, 1.0f, 1.0f, 1.0f};
  peek::Color noAlphaColor{1.0f, 1.0f, 1.0f, 0.0f};
  float fadeTimer = 0.0f;        ///< seconds into the current fade, 0..blinkFadeStep
  float colorGradeTimer = 0.0f;  ///< seconds the grading has ramped
  int fadeFactor = 1;            ///< +1 fading in, -1 fading out
  int colorGradeFactor = 1;      ///< 1 while the grading ramps, 0 once frozen
  bool blink = false;
  bool lastTime = false;         ///< stop at the end of the next fade-in
  float dyingSaturation = -30.0f;  ///< saturation at full effect (-100..100)
  float dyingBrightness = -10.0f;  ///< brightness at full effect (-100..100)

  void OnStart() override;
  void OnUpdate() override;

  void StartBlink();
  void ApplyRespawnFilter();

  // The grading and bloom settings driven, or nullptr when the scene has no volume on "GameController".
  peek::ColorGrading* colorGradingLayer() const;
  peek::Bloom* bloomLayer() const;

  static void Describe(peek::TypeBuilder<BlinkHUD>& t);

private:
  void SetUp();
  bool setUp_ = false;
  peek::Ref<peek::PostProcessVolume> volume_;
};
