// The soldier's behaviour manager: owns the animation controller and the camera references the
// behaviours share, keeps the horizontal and vertical input, and runs the active behaviour each frame.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Animator;
}
class GenericBehaviour;
class ThirdPersonOrbitCam;

class BasicBehaviour : public peek::Component {
public:
  peek::Ref<peek::SceneObject> playerCamera;  ///< the camera object the soldier is seen through
  float turnSmoothing = 0.06f;                ///< rate of turning toward the move direction, 0..1 per frame
  float sprintFOV = 100.0f;                   ///< degrees

  peek::Ref<peek::Animator> anim;             ///< the soldier's animation controller (same object)
  peek::Ref<ThirdPersonOrbitCam> camScript;   ///< the orbit camera on playerCamera
  float h = 0.0f;                             ///< horizontal input, -1..1 (writable by behaviours)
  float v = 0.0f;                             ///< vertical input, -1..1
  int behaviourLocked = 0;                    ///< code of the behaviour holding a temporary lock, 0: none
  peek::Vec3 lastDirection{0.0f};             ///< last direction the soldier turned toward (world)

  void OnCreate() override;
  // Room in the behaviour lists for every component of the soldier, made before the soldier first activates.
  void OnSceneLoaded() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnLateUpdate() override;

  void RegisterDefaultBehaviour(int behaviourCode);
  void RegisterBehaviour(int behaviourCode);
  void UnregisterBehaviour(int behaviourCode);
  // An overriding behaviour (aiming) takes the frame from the active behaviour while it overrides.
  bool OverrideWithBehaviour(GenericBehaviour* behaviour);
  bool RevokeOverridingBehaviour(GenericBehaviour* behaviour);
  bool IsOverriding(GenericBehaviour* behaviour = nullptr) const;
  bool IsCurrentBehaviour(int behaviourCode) const;
  int GetDefaultBehaviour() const { return defaultBehaviour_; }

  bool IsMoving() const;
  bool IsHorizontalMoving() const;

  static void Describe(peek::TypeBuilder<BasicBehaviour>& t);

private:
  // Collects the behaviours on this object again when its component list changed since the last look.
  void CollectBehaviours();

  std::vector<peek::Ref<GenericBehaviour>> behaviours_;
  std::size_t componentsSeen_ = 0;  ///< size of the object's component list at the last collection
  std::vector<peek::Ref<GenericBehaviour>> overriding_;
  std::vector<peek::Ref<GenericBehaviour>> dispatchScratch_;  // snapshot of overriding_ during a dispatch
  int currentBehaviour_ = 0;
  int defaultBehaviour_ = 0;
};
