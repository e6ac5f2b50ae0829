// The soldier's aim pose and the blocked-aim test, as small functions the weapon behaviour runs: while it
// aims armed, the spine is straightened to the soldier's heading and the chest bent with the camera's
// pitch (during the animation's inverse-kinematics pass); a wall just in front of the neck lowers the
// weapon instead; after all frame updates the arms get their per-weapon corrections.
#pragma once

#include "platform/math/Types.h"

namespace peek {
class Animator;
class Transform;
}  // namespace peek

namespace AimPose {

inline constexpr float kBlockProbeRadius = 0.1f;  ///< metres: the sphere swept in front of the neck
inline constexpr float kHandReachFactor = 1.5f;   ///< distToHand = this x the neck-to-right-hand distance
inline constexpr float kLongChestPitch = 9.0f;    ///< degrees further down the chest bends with a LONG weapon
inline constexpr float kLongChestYaw = 20.0f;     ///< degrees it turns about the up axis with one
inline constexpr float kCrouchThreshold = 0.5f;   ///< "Crouch" above this counts as crouching

// The bones the pose works on and what it records of them at start-up. A skeleton whose spine hangs from
// an extra bone between the hips and the spine uses that bone as hips and the real hips as the root.
struct Rig {
  peek::Transform* hips = nullptr;
  peek::Transform* spine = nullptr;
  peek::Transform* chest = nullptr;
  peek::Transform* rightHand = nullptr;
  peek::Transform* leftArm = nullptr;
  peek::Transform* neck = nullptr;  ///< the neck bone, or the head's parent
  peek::Transform* root = nullptr;
  peek::Vec3 initialRootRotation{0.0f};   ///< Euler degrees; zero when the root is the soldier itself
  peek::Vec3 initialHipsRotation{0.0f};   ///< local Euler degrees at start-up
  peek::Vec3 initialSpineRotation{0.0f};
  peek::Vec3 initialChestRotation{0.0f};
  peek::Vec3 castRelativeOrigin{0.0f};    ///< soldier to neck, world axes, metres
  float distToHand = 0.0f;                ///< metres, kHandReachFactor x neck to right hand

  // Every bone the pose works with was found.
  bool complete() const { return hips && spine && chest && rightHand && leftArm && neck; }
  // The bones the bend writes are there (a skeleton without them gets no bend, and no error per frame).
  bool canBend() const { return hips && spine && chest; }
};
Rig SetUpRig(const peek::Animator& anim, const peek::Transform& soldier);

// True when a sphere swept from origin along direction over distToHand - 0.1 meets something other than
// the soldier's own collider, on the default ray-cast layers.
bool IsAimBlocked(const peek::Vec3& origin, const peek::Vec3& direction, float distToHand,
                  const peek::Transform& soldier);

// The spine's local rotation that gives it the world rotation yaw x R x H x S whatever the hips do.
peek::Quat SpineLocalRotation(const peek::Quat& hipsWorld, float soldierYaw, const peek::Vec3& R,
                              const peek::Vec3& H, const peek::Vec3& S);
// The chest's bend in world space: the camera's pitch plus armsRotation about the soldier's right axis,
// and for a LONG weapon 9 degrees more and a 20-degree turn about the soldier's up axis.
peek::Quat ChestBend(float cameraPitch, float armsRotation, bool longWeapon, const peek::Quat& soldierRotation);
// The chest's local rotation that gives it the world rotation bend x spineWorld x C.
peek::Quat ChestLocalRotation(const peek::Quat& spineWorld, const peek::Quat& bend, const peek::Vec3& C);
// The x Euler angle in [0, 360) of the rotation looking along forward.
float PitchOf(const peek::Vec3& forward);

// Writes the spine and chest of the rig for a camera looking along cameraForward.
void Bend(const Rig& rig, const peek::Transform& soldier, const peek::Vec3& cameraForward, float armsRotation,
          bool longWeapon);

// After all frame updates: which correction the arms get. activeType is the held weapon's type as the
// animation's "Weapon" gets it (0 none, 1 SHORT, 2 LONG).
enum class ArmCorrection { None, RightHandCover, LeftArmShortAim, LeftArmLongGuard };
ArmCorrection ChooseArmCorrection(bool isAiming, bool isAimBlocked, bool cover, float crouch, int activeType);
void ApplyArmCorrection(const Rig& rig, ArmCorrection correction, const peek::Vec3& leftArmShortAim,
                        const peek::Vec3& rightHandCover, const peek::Vec3& leftArmLongGuard);

}  // namespace AimPose
