// Bone set-up, the blocked-aim sweep, the spine and chest bend and the arm corrections of the aim pose.
#include "combat/AimPose.h"

#include "platform/anim/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace AimPose {

using peek::HumanBone;

// Poses the upper body from a Rig that SetUpRig fills once and the other functions only read. Bend
// turns the camera's pitch into local rotations for the spine and then the chest, built from the
// start-up angles so that nothing accumulates from frame to frame. IsAimBlocked probes the space
// ahead using the rig's reach. ChooseArmCorrection decides which arm adjustment applies and
// ApplyArmCorrection writes it. SetUpRig must run while the bones hold their start-up pose, since
// every later rotation is measured from it.
Rig SetUpRig(const peek::Animator& anim, const peek::Transform& soldier) {
  Rig r;
  r.neck = anim.GetBoneTransform(HumanBone::Neck);
  if (!r.neck)
    if (peek::Transform* head = anim.GetBoneTransform(HumanBone::Head)) r.neck = head->parent();
  r.hips = anim.GetBoneTransform(HumanBone::Hips);
  r.spine = anim.GetBoneTransform(HumanBone::Spine);
  r.chest = anim.GetBoneTransform(HumanBone::Chest);
  r.rightHand = anim.GetBoneTransform(HumanBone::RightHand);
  r.leftArm = anim.GetBoneTransform(HumanBone::LeftUpperArm);
  r.root = r.hips ? r.hips->parent() : nullptr;
  // The bone that really carries the spine counts as the hips.
  if (r.spine && r.spine->parent() != r.hips) {
    r.root = r.hips;
    r.hips = r.spine->parent();
  }
  // When the root is the soldier its angles stay zero, because SpineLocalRotation already applies
  // the soldier's yaw and would count it twice.
  if (r.root && r.root != &soldier) r.initialRootRotation = r.root->localEulerAngles();
  // Read after the hips may have been replaced above, so the angles belong to the bone that is the
  // spine's parent.
  if (r.hips) r.initialHipsRotation = r.hips->localEulerAngles();
  if (r.spine) r.initialSpineRotation = r.spine->localEulerAngles();
  if (r.chest) r.initialChestRotation = r.chest->localEulerAngles();
  if (r.neck) {
    r.castRelativeOrigin = r.neck->position() - soldier.position();
    // A neck-to-hand distance of 0.6 m gives a reach of 0.9 m.
    if (r.rightHand) r.distToHand = kHandReachFactor * peek::Distance(r.rightHand->position(), r.neck->position());
  }
  return r;
}

bool IsAimBlocked(const peek::Vec3& origin, const peek::Vec3& direction, float distToHand,
                  const peek::Transform& soldier) {
  // The sweep is shortened by the radius so that the sphere's front, not its centre, ends at
  // distToHand: for 0.9 m the centre travels 0.8 m.
  const auto hit = peek::Physics::SphereCast(origin, kBlockProbeRadius, direction, distToHand - kBlockProbeRadius,
                                             peek::kDefaultRaycastLayers);
  return hit && hit->collider && &hit->collider->transform() != &soldier;
}

peek::Quat SpineLocalRotation(const peek::Quat& hipsWorld, float soldierYaw, const peek::Vec3& R,
                              const peek::Vec3& H, const peek::Vec3& S) {
  // The inverse cancels the parent's world rotation, which works only because SetUpRig makes
  // rig.hips the spine's direct parent.
  return peek::Inverse(hipsWorld) * peek::Euler(0.0f, soldierYaw, 0.0f) * peek::Euler(R) * peek::Euler(H) *
         peek::Euler(S);
}

peek::Quat ChestBend(float cameraPitch, float armsRotation, bool longWeapon, const peek::Quat& soldierRotation) {
  const peek::Vec3 right = soldierRotation * peek::kRight;
  // A pitch from PitchOf may read 350 for a camera tilted up by 10 degrees; as a rotation that
  // equals -10, so no wrapping is needed.
  peek::Quat bend = peek::AngleAxis(cameraPitch + armsRotation, right);
  if (longWeapon)
    bend = bend * peek::AngleAxis(kLongChestPitch, right) * peek::AngleAxis(kLongChestYaw, soldierRotation * peek::kUp);
  return bend;
}

peek::Quat ChestLocalRotation(const peek::Quat& spineWorld, const peek::Quat& bend, const peek::Vec3& C) {
  // Multiplying by spineWorld on both sides of the bend carries it from world space into the
  // spine's own axes, where the chest's start-up angles are then added.
  return peek::Inverse(spineWorld) * bend * spineWorld * peek::Euler(C);
}

float PitchOf(const peek::Vec3& forward) { return peek::EulerAngles(peek::LookRotation(forward)).x; }

void Bend(const Rig& rig, const peek::Transform& soldier, const peek::Vec3& cameraForward, float armsRotation,
          bool longWeapon) {
  if (!rig.canBend()) return;
  rig.spine->SetLocalRotation(SpineLocalRotation(rig.hips->rotation(), soldier.eulerAngles().y,
                                                 rig.initialRootRotation, rig.initialHipsRotation,
                                                 rig.initialSpineRotation));
  const peek::Quat bend = ChestBend(PitchOf(cameraForward), armsRotation, longWeapon, soldier.rotation());
  // Has to follow the spine's write, since it reads the spine's new world rotation.
  rig.chest->SetLocalRotation(ChestLocalRotation(rig.spine->rotation(), bend, rig.initialChestRotation));
}

ArmCorrection ChooseArmCorrection(bool isAiming, bool isAimBlocked, bool cover, float crouch, int activeType) {
  constexpr int kShort = 1, kLong = 2;
  if (!isAiming || isAimBlocked) {
    // Crouching in cover wins over the weapon type, so a LONG weapon gets the hand correction
    // there. A crouch of exactly 0.5 does not count.
    if (cover && crouch > kCrouchThreshold) return ArmCorrection::RightHandCover;
    return activeType == kLong ? ArmCorrection::LeftArmLongGuard : ArmCorrection::None;
  }
  return activeType == kShort ? ArmCorrection::LeftArmShortAim : ArmCorrection::None;
}

void ApplyArmCorrection(const Rig& rig, ArmCorrection correction, const peek::Vec3& leftArmShortAim,
                        const peek::Vec3& rightHandCover, const peek::Vec3& leftArmLongGuard) {
  switch (correction) {
    case ArmCorrection::None: return;
    case ArmCorrection::RightHandCover:
      if (rig.rightHand) rig.rightHand->Rotate(rightHandCover, peek::Space::Self);
      return;
    case ArmCorrection::LeftArmShortAim:
    case ArmCorrection::LeftArmLongGuard: {
      if (!rig.leftArm) return;
      const peek::Vec3 guard = correction == ArmCorrection::LeftArmShortAim ? leftArmShortAim : leftArmLongGuard;
      // Added to the angles the arm has now, so a second call on the same pose would add the guard
      // twice.
      rig.leftArm->SetLocalEulerAngles(rig.leftArm->localEulerAngles() + guard);
      return;
    }
  }
}

}  // namespace AimPose
