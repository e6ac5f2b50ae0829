// The cover-cycle enemy of the game's own levels: once its group wakes it runs to its cover spot, then
// either hides and stands up to shoot in turns (NormalCoverCycle) or stands and shoots from a magazine it
// reloads (StandAndShoot). The player's shots call TakeDamage; at zero health it plays its death, wakes its
// follow-up enemy, reports the kill to the level flow once and removes itself 3 seconds later.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/data/Spawning.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Animator;
class Image;
class NavMeshAgent;
}  // namespace peek

enum class AIState : std::int32_t { Idle = 0, RunningToCover = 1, InCover = 2, Standing = 3 };
enum class EnemyType : std::int32_t { NormalCoverCycle = 0, StandAndShoot = 1 };

template <>
struct peek::EnumNames<AIState> {
  static constexpr const char* names[] = {"Idle", "RunningToCover", "InCover", "Standing"};
};
template <>
struct peek::EnumNames<EnemyType> {
  static constexpr const char* names[] = {"NormalCoverCycle", "StandAndShoot"};
};

class Enemy : public peek::Component {
public:
  // Damage dealt to the player by one hit of each variant's shot, health points.
  static constexpr float kCoverCycleShotDamage = 2.0f;
  static constexpr float kStandAndShootShotDamage = 15.0f;
  static constexpr float kArrivalDistance = 0.5f;   ///< metres of path left that count as arrived
  static constexpr float kAimHeight = 1.5f;         ///< metres above the player's feet that shots aim at
  static constexpr float kShotRadius = 0.3f;        ///< metres, radius of the shot's sphere test
  static constexpr float kTurnRate = 5.0f;          ///< per second: fraction of the turn toward the player
  static constexpr float kBloodLifetime = 1.5f;     ///< seconds a spawned blood effect lives
  static constexpr float kCorpseLifetime = 3.0f;    ///< seconds from death to removal
  static constexpr float kHealthBarDivisor = 100.0f;  ///< the bar shows currentHealth / 100

  // --- authored per enemy ---------------------------------------------------
  EnemyType enemyType = EnemyType::NormalCoverCycle;
  peek::LayerMask coverMask = 0;           ///< layers whose colliders count as cover
  peek::Ref<peek::SceneObject> cover_pos;  ///< the assigned cover spot
  float detectionRadius = 20.0f;  ///< metres, radius of the cover test at start-up
  float timeInCover = 3.0f;       ///< seconds hidden per cycle
  float timeStanding = 2.0f;      ///< seconds standing per cycle
  float shootInterval = 1.5f;     ///< seconds between shot attempts
  float shootRange = 30.0f;       ///< metres, length of the shot test
  peek::Ref<peek::SceneObject> firePoint;  ///< shot origin; its forward is reported with a hit
  peek::Ref<peek::SceneObject> muzzleFlashObject;  ///< shown for each shot (optional)
  float muzzleFlashTime = 0.05f;  ///< seconds the flash stays visible
  peek::Ref<peek::SceneObject> spineOrWeapon;  ///< turned toward the player after animation (optional)
  int maxAmmo = 5;                ///< magazine size (StandAndShoot)
  float reloadTime = 2.0f;        ///< seconds a reload takes
  peek::Ref<peek::Image> health_filler;  ///< the health bar; its fill shows health
  float maxHealth = 100.0f;
  float damageTakenPerHit = 25.0f;  ///< health removed by each hit of the player, whatever the weapon
  peek::TemplateRef bloodHitEffect;  ///< spawned at each hit (optional)
  peek::Ref<peek::SceneObject> next_enemy;  ///< an inactive object woken at death (optional)

  // --- run-time state (read by tests and scripts) ---------------------------
  peek::Ref<peek::SceneObject> player;
  peek::Ref<peek::NavMeshAgent> agent;
  peek::Ref<peek::Animator> anim;
  AIState currentState = AIState::Idle;
  peek::Ref<peek::SceneObject> coverSpot;
  int SpeedHash = 0;
  int InCoverHash = 0;
  float nextShootTime = 0.0f;  ///< game time before which no shot is attempted
  int currentAmmo = 0;
  bool isReloading = false;
  float currentHealth = 0.0f;
  bool death = false;
  bool ismoving = true;  ///< still on the way to cover

  Enemy();

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  // One hit of the player's weapon at a point of this enemy, with the surface normal there.
  void TakeDamage(peek::Vec3 hitPoint, peek::Vec3 hitNormal);

  static void Describe(peek::TypeBuilder<Enemy>& t);

private:
  peek::SceneObject* FindNearestCover();
  void FacePlayer();
  void AimWeaponAtPlayer();
  void TryShoot();
  void TryShootWithReload();
  void FireRaycast(float damage);
  void Die();
  bool InFiringState() const;
  // A hit at the chest facing the player, for scenario scripts and tools that hold no hit point.
  void TakeHit();

  peek::Routine CoverRoutine();
  peek::Routine Reload();
  peek::Routine PlayMuzzleFlash();
};
