// The demo player's health: shown as a number in the corner, hurt indicators toward each shooter, and at
// zero a fade to black that reloads the first scene of the build.
#pragma once

#include "health/HealthManager.h"
#include "platform/core/Routine.h"
#include "platform/data/Spawning.h"

class HurtHUD;

class SimplePlayerHealth : public HealthManager {
public:
  float health = 100.0f;
  peek::Ref<peek::SceneObject> canvas;  ///< parent of the hurt indicators; hidden on death
  peek::TemplateRef hurtTemplate;
  float decayFactor = 0.8f;  ///< indicator alpha lost per second
  peek::Ref<HurtHUD> hurtUI;

  void TakeDamage(peek::Vec3 location, peek::Vec3 direction, float damage, peek::Collider* bodyPart,
                  peek::SceneObject* origin) override;

  // The label's text: the health as a plain decimal number ("100", "99.5").
  static std::string HealthText(float health);

  void OnCreate() override;
  void OnInterfacePass() override;

  static void Describe(peek::TypeBuilder<SimplePlayerHealth>& t);

private:
  peek::Routine ReloadScene();
  // A hit with no shooter, for scripts and tools.
  void Damage(float amount) { TakeDamage(transform().position(), transform().forward(), amount, nullptr, nullptr); }
};
