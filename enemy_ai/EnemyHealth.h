// The state-machine enemy's health: hit reactions, the health bar over its head, head shots, and death as a
// ragdoll (its AI and animation removed, the rigid bodies on its bones let go). The kill is reported to the
// player ("OnEnemyKilled") and, in a level, counted toward the cover point's quota; a corpse keeps taking hits
// (blood, push, the report to the player again) but dies, and counts, only once.
#pragma once

#include "health/HealthManager.h"
#include "platform/data/Spawning.h"

namespace peek {
class Animator;
class RectTransform;
}  // namespace peek

class HealthBillboardManager;

namespace EnemyAI {

class StateController;

class EnemyHealth : public HealthManager {
public:
  static constexpr float kHeadShotFactor = 10.0f;
  static constexpr float kDeathPush = 100.0f;      ///< N·s along the killing shot
  static constexpr float kBloodLifetime = 1.5f;    ///< seconds a blood effect lives

  float health = 0.0f;
  peek::TemplateRef healthHUD;    ///< the health bar created over the enemy
  peek::TemplateRef bloodSample;  ///< spawned at each hit
  bool headshot = false;          ///< head hits deal kHeadShotFactor times the damage

  void TakeDamage(peek::Vec3 location, peek::Vec3 direction, float damage, peek::Collider* bodyPart,
                  peek::SceneObject* origin) override;
  void Kill();
  void UpdateHealthBar();
  void RemoveAllForces();

  float totalHealth() const { return totalHealth_; }
  peek::SceneObject* hud() const { return hud_.Get(); }
  peek::SceneObject* weapon() const { return weapon_.Get(); }

  void OnCreate() override;
  // The health bar is made with the scene, under its soldier, not in the frame the soldier's group activates.
  void OnSceneLoaded() override;

  static void Describe(peek::TypeBuilder<EnemyHealth>& t);

private:
  float totalHealth_ = 0.0f;
  peek::Ref<peek::SceneObject> weapon_;
  peek::Ref<peek::SceneObject> hud_;
  peek::Ref<peek::RectTransform> healthBar_;
  float originalBarScale_ = 0.0f;
  peek::Ref<HealthBillboardManager> healthUI_;
  peek::Ref<peek::Animator> anim_;
  peek::Ref<StateController> controller_;

  // A chest hit along the enemy's facing, for scripts and tools that hold no hit point.
  void Damage(float amount);
};

}  // namespace EnemyAI
