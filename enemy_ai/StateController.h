// The enemy's state machine: the per-enemy side of the shared states, actions and decisions. Each frame it
// runs its current state's actions, then tests that state's transitions; it holds everything the shared
// assets must not (sight, aim, magazine, claimed cover spot, the EnemyVariables timers).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "enemy_ai/AiStats.h"
#include "enemy_ai/CoverSpotTable.h"
#include "enemy_ai/EnemyVariables.h"
#include "enemy_ai/State.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Animator;
class NavMeshAgent;
}

namespace EnemyAI {

class CoverLookup;
class EnemyAnimation;

class StateController : public peek::Component {
public:
  // --- authored ------------------------------------------------------------
  AiRef<GeneralStats> generalStats;
  AiRef<ClassStats> classStats;
  AiRef<State> currentState;  ///< the authored value is the initial state
  AiRef<State> remainState;   ///< marker: a transition to it keeps the current state
  peek::Ref<peek::SceneObject> aimTarget;
  std::vector<peek::Ref<peek::SceneObject>> patrolWayPoints;
  std::int32_t bullets = 0;        ///< rounds in the magazine
  float viewRadius = 0.0f;         ///< metres
  float viewAngle = 0.0f;          ///< degrees
  float perceptionRadius = 0.0f;   ///< metres
  std::int32_t maximumBurst = 7;   ///< rounds per burst
  float blindEngageTime = 30.0f;   ///< seconds of engaging without sight

  // --- set up at creation, changed while running -------------------------------
  float nearRadius = 0.0f;  ///< half of perceptionRadius
  peek::Ref<peek::NavMeshAgent> nav;
  std::int32_t waypointIndex = 0;
  bool targetInSight = false;
  bool focusSight = false;   ///< keep the eyes on the target while moving
  bool reloading = false;
  bool hadClearShot = false;
  bool haveClearShot = false;
  std::int32_t coverHash = -1;  ///< identity of the cover object in use, -1 for none
  peek::Ref<EnemyAnimation> enemyAnimation;
  EnemyVariables variables;
  peek::Ref<CoverLookup> coverLookup;
  peek::Vec3 personalTarget{0.0f};  ///< last known or heard position of the target

  // --- properties ----------------------------------------------------------
  bool Strafing() const { return strafing_; }
  void SetStrafing(bool value);  ///< always writes the animation bool "Strafe"
  bool Aiming() const { return aiming_; }
  void SetAiming(bool value);    ///< writes the animation bool "Aim" only when the value changes
  // This controller's entry of the shared cover-spot table; kNoPoint when it holds no spot.
  peek::Vec3 CoverSpot() const;
  void SetCoverSpot(const peek::Vec3& spot);

  // --- operations ----------------------------------------------------------
  // Makes nextState current unless it is the remain state. The decision is not used.
  void TransitionToState(State* nextState, Decision* decision);
  // Whether another controller's claimed spot lies within margin of spot.
  bool IsNearOtherSpot(const peek::Vec3& spot, float margin) const;
  // Whether low cover or an obstacle blocks the line from head height to the aim target; cast once a frame.
  bool BlockedSight();
  // The reload animation's end: the magazine is full again.
  void EndReloadWeapon();
  // Receiver of "AlertCallback": the enemy heard a shot aimed from `target`.
  void AlertCallback(peek::Vec3 target);
  // Lowers the weapon for `delay` seconds (the aim pose could not reach the target); start it on this
  // controller: controller.StartRoutine(controller.UnstuckAim(1)).
  peek::Routine UnstuckAim(float delay);

  // Sends the agent toward target. Asking again for the target it is already heading to costs no new path
  // search: actions that steer every frame repeat their request each frame.
  void RequestDestination(const peek::Vec3& target);
  // "Stop the agent here": its destination becomes the enemy's own position.
  void StopHere() { RequestDestination(transform().position()); }

  // The magazine size, copied from bullets at creation.
  std::int32_t magBullets() const { return magBullets_; }
  bool aiActive() const { return aiActive_; }
  // The key of this controller in the shared table: unique among live controllers.
  std::int32_t identity() const { return static_cast<std::int32_t>(HandleSlot()); }
  // The shared cover-spot table of every live controller.
  static const CoverSpotTable& coverSpotTable() { return SharedCoverSpots(); }
  // Empties the table, for a world torn down without destroy hooks (tests).
  static void ClearCoverSpotTable() { SharedCoverSpots().Clear(); }
  // Whether the health component on the root of aimTarget is dead (false without one).
  bool AimTargetDead() const;

  // --- lifecycle -----------------------------------------------------------
  void OnCreate() override;
  // At load: the cover finder's room for the scene's covers (see CoverLookup::PrepareStorage) and the
  // soldier's animation driver.
  void OnSceneLoaded() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  static void Describe(peek::TypeBuilder<StateController>& t);

  static int StrafeHash();  ///< animation parameter id of "Strafe"
  static int AimHash();     ///< animation parameter id of "Aim"

private:
  static CoverSpotTable& SharedCoverSpots();
  static std::unique_ptr<CoverLookup>& SpareCoverLookup();  // made at scene load for the first activation
  peek::Animator* Anim() const;

  std::int32_t magBullets_ = 0;
  bool aiActive_ = false;
  bool strafing_ = false;
  bool aiming_ = false;
  bool checkedOnLoop_ = false;
  bool blockedSight_ = false;
  peek::Vec3 requestedDestination_ = peek::kNoPoint;  // the last target the agent accepted
};

}  // namespace EnemyAI
