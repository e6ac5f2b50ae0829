// The state-machine enemy's animation driver: turns the navigation agent's motion and the controller's aim
// into animation parameters and bone rotations, and tells the actions how far the gun is from pointing at
// the target. The controller adds it to its object when it is created.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace peek

namespace EnemyAI {

class StateController;

class EnemyAnimation : public peek::Component {
public:
  // Beyond this turn of the spine toward the target the aim is lowered for a moment, degrees.
  static constexpr float kUnstuckAimAngle = 70.0f;
  // The enemy counts as facing its goal once the turn left is within this, degrees.
  static constexpr float kFacingAngle = 60.0f;

  peek::Ref<peek::Animator> anim;
  float currentAimAngleGap = 0.0f;  ///< degrees between the gun's direction and the direction to the target
  peek::Ref<peek::SceneObject> gunMuzzle;
  float angularSpeed = 0.0f;  ///< radians per second last fed to the animation

  // Drops a pending aim request and lowers the weapon.
  void AbortPendingAim();
  // Asks for the weapon to be raised as soon as the enemy faces its target with its sight focused.
  void ActivatePendingAim() { pendingAim_ = true; }
  bool pendingAim() const { return pendingAim_; }

  // One frame of locomotion: speed in m/s, turn angle in degrees (signed, about up), strafe direction local.
  void Setup(float speed, float angle, peek::Vec3 strafeDirection);

  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  // The animation's root motion, handed over by the animation service.
  void OnRootMotion();

  static void Describe(peek::TypeBuilder<EnemyAnimation>& t);

private:
  peek::Ref<StateController> controller_;
  peek::Ref<peek::NavMeshAgent> nav_;
  bool pendingAim_ = false;
  peek::Ref<peek::SceneObject> hips_;
  peek::Ref<peek::SceneObject> spine_;
  peek::Vec3 initialRootRotation_{0.0f};
  peek::Vec3 initialHipsRotation_{0.0f};
  peek::Vec3 initialSpineRotation_{0.0f};
  peek::Quat lastRotation_ = peek::kIdentity;
  float timeCountAim_ = 0.0f;
  float timeCountGuard_ = 0.0f;
  float turnSpeed_ = 0.0f;
};

}  // namespace EnemyAI
