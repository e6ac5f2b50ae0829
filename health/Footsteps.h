// Footstep sounds of the player's soldier: a step when the watched foot comes down while the body moves
// faster than a walk, alternating feet, and one when it lands after being airborne. Reads only its
// animation controller: the "Grounded", "Cover", "Aim" and "Crouch" parameters, the foot bones, the velocity.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
class Animator;
}

class Footsteps : public peek::Component {
public:
  enum class Foot : std::int32_t { LEFT = 0, RIGHT = 1 };

  static constexpr float kStepVolume = 0.2f;
  static constexpr float kMinStepSpeed = 1.6f;  ///< m/s; at or below it no step is measured

  std::vector<peek::ClipRef> stepClips;  ///< step sounds; two or more for the no-repeat draw
  peek::Ref<peek::Animator> anim;
  int index = 0;                         ///< clip played last
  peek::Ref<peek::SceneObject> lFoot;
  peek::Ref<peek::SceneObject> rFoot;
  float dist = 0.0f;                     ///< metres of the watched foot above this object, this frame
  int groundedBool = 0;
  int coverBool = 0;
  int aimBool = 0;
  int crouchFloat = 0;
  bool grounded = false;                 ///< "Grounded" as seen last frame
  Foot step = Foot::LEFT;
  float oldDist = 0.0f;                  ///< maxDist at the start of this frame's check
  float maxDist = 0.0f;                  ///< highest foot seen since the last step sound

  void OnCreate() override;
  void OnUpdate() override;

  void PlayFootStep();

  // Foot height below which a step sounds, metres, from the controller's stance.
  static float StepThreshold(bool cover, bool aim, float crouch);

  static void Describe(peek::TypeBuilder<Footsteps>& t);

private:
  int DrawClip() const;
};

template <>
struct peek::EnumNames<Footsteps::Foot> {
  static constexpr const char* names[] = {"LEFT", "RIGHT"};
};
