// The orbit camera: places the camera on its orbit around the soldier after every frame update.
#include "combat/ThirdPersonOrbitCam.h"

#include "platform/core/Clock.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"

void ThirdPersonOrbitCam::OnCreate() {
  ResetTargetOffsets();
  smoothPivotOffset_ = pivotOffset;
  smoothCamOffset_ = camOffset;
  targetMaxVerticalAngle = maxVerticalAngle;
}

void ThirdPersonOrbitCam::SetTargetOffsets(const peek::Vec3& newPivotOffset, const peek::Vec3& newCamOffset) {
  targetPivotOffset = newPivotOffset;
  targetCamOffset = newCamOffset;
  isCustomOffset = true;
}

void ThirdPersonOrbitCam::ResetTargetOffsets() {
  targetPivotOffset = pivotOffset;
  targetCamOffset = camOffset;
  isCustomOffset = false;
}

void ThirdPersonOrbitCam::ResetMaxVerticalAngle() { targetMaxVerticalAngle = maxVerticalAngle; }

// Runs only while enabled: a disabled orbit camera leaves the camera object to the cover-point run.
void ThirdPersonOrbitCam::OnLateUpdate() {
  if (!player) return;
  angleV = peek::Clamp(angleV, minVerticalAngle, targetMaxVerticalAngle);
  const peek::Quat yaw = peek::Euler(0.0f, angleH, 0.0f);
  // A positive angleV looks up; a positive pitch of a rotation looks down.
  const peek::Quat aim = peek::Euler(-angleV, angleH, 0.0f);
  const float t = smooth * peek::Time::deltaTime();
  smoothPivotOffset_ = peek::Lerp(smoothPivotOffset_, targetPivotOffset, t);
  smoothCamOffset_ = peek::Lerp(smoothCamOffset_, targetCamOffset, t);
  peek::Transform& cam = transform();
  cam.SetRotation(aim);
  cam.SetPosition(player->transform().position() + yaw * smoothPivotOffset_ + aim * smoothCamOffset_);
}

void ThirdPersonOrbitCam::Describe(peek::TypeBuilder<ThirdPersonOrbitCam>& t) {
  t.Field("player", &ThirdPersonOrbitCam::player)
      .Field("pivotOffset", &ThirdPersonOrbitCam::pivotOffset)
      .Field("camOffset", &ThirdPersonOrbitCam::camOffset)
      .Field("smooth", &ThirdPersonOrbitCam::smooth)
      .Field("horizontalAimingSpeed", &ThirdPersonOrbitCam::horizontalAimingSpeed)
      .Field("verticalAimingSpeed", &ThirdPersonOrbitCam::verticalAimingSpeed)
      .Field("maxVerticalAngle", &ThirdPersonOrbitCam::maxVerticalAngle)
      .Field("minVerticalAngle", &ThirdPersonOrbitCam::minVerticalAngle)
      .Field("angleH", &ThirdPersonOrbitCam::angleH)
      .Field("angleV", &ThirdPersonOrbitCam::angleV)
      .Field("isOrbiting", &ThirdPersonOrbitCam::isOrbiting)
      .Field("canshoot", &ThirdPersonOrbitCam::canshoot)
      .Field("recoilAngle", &ThirdPersonOrbitCam::recoilAngle)
      .Method("ResetTargetOffsets", &ThirdPersonOrbitCam::ResetTargetOffsets)
      .Method("ResetMaxVerticalAngle", &ThirdPersonOrbitCam::ResetMaxVerticalAngle);
}
