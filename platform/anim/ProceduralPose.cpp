// The procedural poses. Angles are Euler degrees applied on top of each bone's rest rotation; bones of
// the standard skeleton hang along -Y (legs, arms) or rise along +Y (spine), so a positive x angle
// swings a limb backward and a negative one forward.
#include "platform/anim/ProceduralPose.h"

#include <cmath>

#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"

namespace peek {

namespace {

// Turns a pose name and a normalised time into bone rotation offsets. A name is looked up for its
// index in a table, and that index then selects the function that fills the caller's PoseSample
// through Set, which also marks the role as moved. Looping poses wrap their time, while one-shot
// poses clamp it and so hold their last frame. Nothing is remembered between calls: the angles
// depend on the id and the time alone.
constexpr float kTau = 6.2831853f;

using B = HumanBone;

// Keeps the fraction, so 2.25 gives 0.25; floor instead of truncation makes -0.25 give 0.75, still
// inside the cycle.
float Cycle(float t) { return t - std::floor(t); }
float Once(float t) { return Clamp01(t); }

void Idle(float t, PoseSample& p) {
  const float breath = std::sin(kTau * Cycle(t));
  p.Set(B::Spine, Euler(1.5f * breath, 0, 0));
  p.Set(B::Chest, Euler(1.5f * breath, 0, 0));
  p.Set(B::Head, Euler(-1.0f * breath, 0, 0));
  p.Set(B::LeftUpperArm, Euler(0, 0, -6.0f - 2.0f * breath));
  p.Set(B::RightUpperArm, Euler(0, 0, 6.0f + 2.0f * breath));
  p.Set(B::LeftLowerArm, Euler(-10.0f, 0, 0));
  p.Set(B::RightLowerArm, Euler(-10.0f, 0, 0));
}

// One sine drives both sides with opposite signs. For Walk at t = 0.25, s is 1: the left thigh
// swings to -22 (forward), the right to 22, and the left arm to 15 (backward), so arm and leg of
// one side oppose each other.
void Stride(float t, float legSwing, float kneeBend, float armSwing, float lean, PoseSample& p) {
  const float s = std::sin(kTau * Cycle(t));
  p.Set(B::Spine, Euler(lean, 6.0f * s, 0));
  p.Set(B::Chest, Euler(lean * 0.5f, -10.0f * s, 0));
  p.Set(B::LeftUpperLeg, Euler(-legSwing * s, 0, 0));
  p.Set(B::RightUpperLeg, Euler(legSwing * s, 0, 0));
  // Only the leg swung forward folds its knee, to 35 degrees in Walk at t = 0.25; max holds the
  // other at the 5 degree minimum instead of bending it the wrong way.
  p.Set(B::LeftLowerLeg, Euler(kneeBend * std::max(0.0f, s) + 5.0f, 0, 0));
  p.Set(B::RightLowerLeg, Euler(kneeBend * std::max(0.0f, -s) + 5.0f, 0, 0));
  p.Set(B::LeftFoot, Euler(-10.0f * s, 0, 0));
  p.Set(B::RightFoot, Euler(10.0f * s, 0, 0));
  p.Set(B::LeftUpperArm, Euler(armSwing * s, 0, -8.0f));
  p.Set(B::RightUpperArm, Euler(-armSwing * s, 0, 8.0f));
  p.Set(B::LeftLowerArm, Euler(-20.0f - armSwing, 0, 0));
  p.Set(B::RightLowerArm, Euler(-20.0f - armSwing, 0, 0));
}

void Walk(float t, PoseSample& p) { Stride(t, 22.0f, 30.0f, 15.0f, 3.0f, p); }
void Run(float t, PoseSample& p) { Stride(t, 38.0f, 70.0f, 35.0f, 12.0f, p); }

void Crouch(float t, PoseSample& p, float lean) {
  const float breath = std::sin(kTau * Cycle(t));
  p.hipsDrop = 0.38f;
  p.Set(B::Spine, Euler(lean + breath, 0, 0));
  p.Set(B::Chest, Euler(lean * 0.5f, 0, 0));
  p.Set(B::Head, Euler(-lean, 0, 0));
  // On each side the x angles of thigh, shin and foot add up to zero (-80 + 110 - 30 and -60 + 100
  // - 40), which keeps the feet level; change one and another must make up for it.
  p.Set(B::LeftUpperLeg, Euler(-80.0f, 0, -6.0f));
  p.Set(B::RightUpperLeg, Euler(-60.0f, 0, 6.0f));
  p.Set(B::LeftLowerLeg, Euler(110.0f, 0, 0));
  p.Set(B::RightLowerLeg, Euler(100.0f, 0, 0));
  p.Set(B::LeftFoot, Euler(-30.0f, 0, 0));
  p.Set(B::RightFoot, Euler(-40.0f, 0, 0));
  p.Set(B::LeftUpperArm, Euler(-30.0f, 0, -10.0f));
  p.Set(B::RightUpperArm, Euler(-30.0f, 0, 10.0f));
  p.Set(B::LeftLowerArm, Euler(-60.0f, 0, 0));
  p.Set(B::RightLowerArm, Euler(-60.0f, 0, 0));
}

// Arms raised to hold a gun forward, right hand on the grip, left hand under the barrel.
void Aim(float kick, PoseSample& p) {
  p.Set(B::RightUpperArm, Euler(-80.0f + 6.0f * kick, -10.0f, 0));
  p.Set(B::RightLowerArm, Euler(-10.0f - 8.0f * kick, 0, 0));
  p.Set(B::RightHand, Euler(-5.0f * kick, 0, 0));
  p.Set(B::LeftUpperArm, Euler(-75.0f + 4.0f * kick, 35.0f, 0));
  p.Set(B::LeftLowerArm, Euler(-35.0f, 0, 0));
  p.Set(B::Head, Euler(3.0f, 0, 0));
}

// By t = 0.5 the kick is down to about 0.018, so the pass ends almost exactly in the aim pose.
void Fire(float t, PoseSample& p) {
  const float u = Once(t);
  Aim(std::exp(-8.0f * u), p);  // the kick is strongest at the shot and settles within the pass
}

void Reload(float t, PoseSample& p) {
  const float u = Once(t);
  const float reach = std::sin(3.1415927f * u);  // the left hand goes to the magazine and back
  p.Set(B::RightUpperArm, Euler(-45.0f, -20.0f, 0));
  p.Set(B::RightLowerArm, Euler(-50.0f, 0, 0));
  p.Set(B::LeftUpperArm, Euler(-40.0f + 30.0f * reach, 30.0f, 0));
  p.Set(B::LeftLowerArm, Euler(-70.0f - 30.0f * reach, 0, 0));
  p.Set(B::LeftHand, Euler(20.0f * reach, 0, 0));
  p.Set(B::Head, Euler(15.0f * reach, 0, 0));
}

void Hit(float t, PoseSample& p) {
  // Half a sine wave: 0 at the start, 1 at t = 0.5 and 0 again at the end, so the body returns to
  // rest.
  const float flinch = std::sin(3.1415927f * Once(t));
  p.Set(B::Spine, Euler(-12.0f * flinch, 0, 4.0f * flinch));
  p.Set(B::Chest, Euler(-8.0f * flinch, 0, 0));
  p.Set(B::Head, Euler(-18.0f * flinch, 0, 0));
}

void Die(float t, PoseSample& p) {
  const float u = Once(t);
  const float fall = u * u;  // accelerating
  // At t = 0.5 fall is only 0.25, giving a drop of 0.2 m and a hip tilt of -20 degrees; from t = 1
  // on the body stays down.
  p.hipsDrop = 0.8f * fall;
  p.Set(B::Hips, Euler(-80.0f * fall, 0, 0));
  p.Set(B::Spine, Euler(-10.0f * fall, 0, 0));
  p.Set(B::Head, Euler(-20.0f * fall, 0, 0));
  p.Set(B::LeftUpperArm, Euler(-20.0f * fall, 0, -60.0f * fall));
  p.Set(B::RightUpperArm, Euler(-20.0f * fall, 0, 60.0f * fall));
  p.Set(B::LeftUpperLeg, Euler(-20.0f * fall, 0, 0));
  p.Set(B::RightUpperLeg, Euler(-5.0f * fall, 0, 0));
  p.Set(B::LeftLowerLeg, Euler(30.0f * fall, 0, 0));
}

using PoseFn = void (*)(float, PoseSample&);

struct NamedPose {
  const char* name;
  PoseFn fn;
};

// An entry's position is its pose id, so reordering the table changes the ids FindPose gives out.
const NamedPose kPoses[] = {
    {"idle", Idle},
    {"walk", Walk},
    {"run", Run},
    {"crouch", [](float t, PoseSample& p) { Crouch(t, p, 15.0f); }},
    {"cover", [](float t, PoseSample& p) { Crouch(t, p, 28.0f); }},
    {"aim", [](float, PoseSample& p) { Aim(0.0f, p); }},
    {"fire", Fire},
    {"reload", Reload},
    {"hit", Hit},
    {"die", Die},
};

}  // namespace

int FindPose(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kPoses); ++i)
    if (name == kPoses[i].name) return static_cast<int>(i);
  return -1;
}

// An id out of range, such as FindPose's -1, leaves out untouched. A valid one does not clear it
// first, so mask bits and a hipsDrop already there remain unless the pose overwrites them.
void SamplePose(int id, float t, PoseSample& out) {
  if (id < 0 || id >= static_cast<int>(std::size(kPoses))) return;
  kPoses[id].fn(t, out);
}

}  // namespace peek
