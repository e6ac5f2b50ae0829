// The demo scenes' simple player: moves its rigid body with the keyboard (left Shift runs) and turns it, and
// pitches its gun, toward the point under the mouse.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class Animator;
class Rigidbody;
}  // namespace peek

class PlayerMovement : public peek::Component {
public:
  // A point under the mouse nearer than this to the player is ignored (the ray is on the player itself).
  static constexpr float kMinAimDistance = 2.2f;  ///< metres

  float walkSpeed = 5.0f;     ///< m/s without Shift
  float runSpeed = 7.5f;      ///< m/s while left Shift is held
  peek::Vec3 movement{0.0f};  ///< this step's displacement, metres
  peek::Ref<peek::Animator> anim;
  peek::Ref<peek::Rigidbody> playerRigidbody;
  float camRayLength = 100.0f;  ///< metres, reach of the mouse ray
  peek::Ref<peek::SceneObject> gun;
  peek::Ref<peek::SceneObject> ball;

  void Move(float h, float v);
  void Turning();

  void OnCreate() override;
  void OnPhysicsStep() override;

  static void Describe(peek::TypeBuilder<PlayerMovement>& t) {
    t.Field("walkSpeed", &PlayerMovement::walkSpeed)
        .Field("runSpeed", &PlayerMovement::runSpeed)
        .Field("movement", &PlayerMovement::movement)
        .Field("camRayLength", &PlayerMovement::camRayLength)
        .Method("Turning", &PlayerMovement::Turning);
  }
};
