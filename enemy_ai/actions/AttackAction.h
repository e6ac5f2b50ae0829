// Shoots bursts at the target: once the raised gun has pointed at it for a moment, one shot is cast each
// time the shot timer wraps, and each wrap counts a round. The burst length is drawn on entry.
#pragma once

#include "enemy_ai/Action.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/math/Types.h"

namespace peek {
class SceneObject;
}

namespace EnemyAI {

class AttackAction : public Action {
public:
  void Act(StateController& controller) override;
  void OnEnableAction(StateController& controller) override;

  bool CanShoot(StateController& controller);
  void Shoot(StateController& controller);
  void CastShot(StateController& controller);
  // The visible and audible side of one shot, and the damage of a hit on a body.
  void DoShot(StateController& controller, const peek::Vec3& direction, const peek::Vec3& hitPoint,
              const peek::Vec3& hitNormal, bool organic, peek::SceneObject* target);
  static peek::Routine DestroyFlash(peek::Ref<peek::SceneObject> flash);

  static constexpr float startShootDelay = 0.2f;  ///< seconds the aim must be on target before the first shot
  static constexpr float aimAngleGap = 30.0f;     ///< degrees between gun and target that count as on target
  static constexpr float kFlashSeconds = 0.1f;    ///< how long a muzzle flash stays
  static constexpr float kMissLength = 500.0f;    ///< metres: where a shot that hits nothing is drawn to
  static constexpr float kShotVolume = 2.0f;
};

// Starts a reload when the magazine is empty: the animation's end refills it (EndReloadWeapon).
class ReloadAction : public Action {
public:
  void Act(StateController& controller) override;
};

}  // namespace EnemyAI
