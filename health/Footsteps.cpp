// Footsteps: the per-frame foot watch, the rise test and the no-repeat clip draw.
#include "health/Footsteps.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Scalar.h"

using namespace peek;

// Plays step sounds by watching one foot at a time. OnCreate caches the animator, foot bones and
// parameter hashes; OnUpdate tracks the watched foot's height and its peak, and once the foot is
// down to the threshold it calls PlayFootStep and switches to the other foot. Landing calls
// PlayFootStep too.
void Footsteps::OnCreate() {
  anim = GetComponent<Animator>();
  if (Animator* a = anim.Get()) {
    if (Transform* t = a->GetBoneTransform(HumanBone::LeftFoot)) lFoot = &t->owner();
    if (Transform* t = a->GetBoneTransform(HumanBone::RightFoot)) rFoot = &t->owner();
  }
  groundedBool = Animator::StringToHash("Grounded");
  coverBool = Animator::StringToHash("Cover");
  aimBool = Animator::StringToHash("Aim");
  crouchFloat = Animator::StringToHash("Crouch");
  // With one clip the no-repeat draw could never end: that clip plays every time; with none, nothing plays.
  if (stepClips.size() < 2)
    Log::Warning("Footsteps on \"" + owner().name + "\": " + std::to_string(stepClips.size()) +
                 " step clip(s); steps " + (stepClips.empty() ? "stay silent" : "repeat the one clip"));
}

float Footsteps::StepThreshold(bool cover, bool aim, float crouch) {
  // In cover, standing without aiming gives 0.17, while crouching or aiming gives 0.11; aiming
  // gives 0.11 outside cover as well.
  if (cover || aim) return (crouch < 0.5f && !aim) ? 0.17f : 0.11f;
  return 0.15f;
}

void Footsteps::OnUpdate() {
  Animator* a = anim.Get();
  if (!a) return;
  const bool nowGrounded = a->GetBool(groundedBool);
  if (!grounded && nowGrounded) PlayFootStep();
  grounded = nowGrounded;
  const float threshold = StepThreshold(a->GetBool(coverBool), a->GetBool(aimBool), a->GetFloat(crouchFloat));
  if (!grounded || Magnitude(a->velocity()) <= kMinStepSpeed) return;
  // Keeps the peak from before this frame, so oldDist is below maxDist exactly when the foot has
  // just reached a new high. With threshold 0.15, heights 0.20, 0.30, 0.14 play on the third
  // frame, where both are 0.30.
  oldDist = maxDist;
  SceneObject* foot = (step == Foot::LEFT ? lFoot : rFoot).Get();
  if (!foot) return;
  // Measured from this object's own height, so the thresholds hold on raised ground.
  dist = foot->transform().position().y - transform().position().y;
  maxDist = std::max(dist, maxDist);
  if (dist <= threshold) {
    PlayFootStep();
    step = step == Foot::LEFT ? Foot::RIGHT : Foot::LEFT;
  }
}

int Footsteps::DrawClip() const {
  const int count = static_cast<int>(stepClips.size());
  if (count < 2) return 0;
  // Redraws until the clip differs from the last one; with two clips they simply alternate.
  int drawn = index;
  while (drawn == index) drawn = Random::Range(0, count);
  return drawn;
}

void Footsteps::PlayFootStep() {
  if (oldDist < maxDist) return;  // the foot is still rising: not a step yet
  // Clears the peak so the next step is judged from its own rise, even when there is no clip to
  // play.
  oldDist = 0.0f;
  maxDist = 0.0f;
  if (stepClips.empty()) return;
  index = DrawClip();
  Audio::PlayClipAtPoint(stepClips[static_cast<std::size_t>(index)], transform().position(), kStepVolume);
}

void Footsteps::Describe(TypeBuilder<Footsteps>& t) {
  t.Field("stepClips", &Footsteps::stepClips)
      .Field("index", &Footsteps::index)
      .Field("lFoot", &Footsteps::lFoot)
      .Field("rFoot", &Footsteps::rFoot)
      .Field("dist", &Footsteps::dist)
      .Field("grounded", &Footsteps::grounded)
      .Field("step", &Footsteps::step)
      .Field("oldDist", &Footsteps::oldDist)
      .Field("maxDist", &Footsteps::maxDist)
      .Method("PlayFootStep", &Footsteps::PlayFootStep);
}
