// The soldier's health: the on-screen bar with a trailing placeholder and a numeric label, the critical
// frame once health is low, a hurt indicator toward each shooter, hit sounds, and the death sequence
// (the game freezes, the fail panel shows and an interstitial is requested). One life per level start.
#pragma once

#include <vector>

#include "health/HealthManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/data/Spawning.h"

namespace peek {
class RectTransform;
class Text;
}  // namespace peek
class BlinkHUD;
class HurtHUD;

class PlayerHealth : public HealthManager {
public:
  float health = 100.0f;          ///< current health; its value at creation is also the maximum
  float criticalHealth = 30.0f;   ///< at or below this the critical frame blinks
  peek::Ref<peek::SceneObject> healthHUD;  ///< root of the health HUD; parent of the hurt indicators
  peek::ClipRef deathClip;
  std::vector<peek::ClipRef> hitClips;     ///< one, at random, per hit
  peek::TemplateRef hurtTemplate;          ///< the hurt indicator (a screen image)
  float decayFactor = 0.8f;       ///< alpha a hurt indicator loses per second, > 0
  float totalHealth = 0.0f;       ///< maximum health (copied from health on creation)
  peek::Ref<BlinkHUD> criticalHud;
  peek::Ref<peek::RectTransform> healthBar;
  peek::Ref<peek::RectTransform> placeHolderBar;
  peek::Ref<peek::Text> healthLabel;
  float originalBarScale = 0.0f;  ///< full-health width of the bar, canvas units
  bool critical = false;          ///< the critical blink has been started
  peek::Ref<HurtHUD> hurtHUD;

  static constexpr float kHitVolume = 0.1f;
  static constexpr float kDeathVolume = 5.0f;

  void OnCreate() override;
  // The hurt markers' component is added at scene load, before the player first activates.
  void OnSceneLoaded() override;
  void OnUpdate() override;

  void TakeDamage(peek::Vec3 location, peek::Vec3 direction, float damage, peek::Collider* bodyPart,
                  peek::SceneObject* origin) override;
  void UpdateHealthBar();
  void Kill();
  bool IsFullLife() const { return health >= totalHealth; }

  static void Describe(peek::TypeBuilder<PlayerHealth>& t);

private:
  void Damage(float amount) { TakeDamage(transform().position(), peek::kForward, amount, nullptr, nullptr); }
};
