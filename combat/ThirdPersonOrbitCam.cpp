// The orbit camera: input, pitch limit, recoil kick, orientation lock and horizontal clamp, then the view
// rotation, field of view, wall test, easing and placement, once per frame update while enabled.
#include "combat/ThirdPersonOrbitCam.h"

#include <cmath>

#include "combat/FireButtonHold.h"
#include "combat/ShootBehaviour.h"
#include "movement/PointToPointCover.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"

namespace {
constexpr float kWallProbeRadius = 0.2f;  // metres: the sphere swept between camera and pivot
constexpr float kWallStep = 0.2f;         // metres the offset is shortened per blocked try
constexpr float kZeroDirectionSq = 1e-10f;
constexpr float kRecoilSettle = 2.0f;     // degrees per second the kick runs back toward 0
constexpr float kRecoilRate = 10.0f;      // per second: how fast the view follows the kick
constexpr float kJoystickRate = 60.0f;    // joystick axis units are per 1/60 s

// Unsigned angle between a and b in degrees, negative when a.z * b.x - a.x * b.z < 0: with a ahead, b lies
// to the left of it seen from above.
float SignedHorizontalAngle(const peek::Vec3& a, const peek::Vec3& b) {
  const float angle = peek::AngleBetween(a, b);
  return (a.z * b.x - a.x * b.z) < 0.0f ? -angle : angle;
}
}  // namespace

bool ThirdPersonOrbitCam::IsTouchOverUI(const peek::Touch& touch) {
  return peek::Ui::IsPointerOverElement(touch.position);
}

void ThirdPersonOrbitCam::OnCreate() {
  // Without a soldier there is nothing to orbit (a scene fault): the camera stays where it was put.
  if (player) transform().SetPositionAndRotation(player->transform().position() + pivotOffset + camOffset, peek::kIdentity);
  smoothPivotOffset_ = pivotOffset;
  smoothCamOffset_ = camOffset;
  // The lens may sit on a child of the orbiting object (one that shakes on each shot).
  if (const peek::Camera* c = GetComponentInChildren<peek::Camera>()) defaultFOV_ = c->fieldOfView;
  if (player) angleH = player->transform().eulerAngles().y;
  targetPivotOffset = pivotOffset;
  targetCamOffset = camOffset;
  targetFOV_ = defaultFOV_;
  targetMaxVerticalAngle = maxVerticalAngle;
  isCustomOffset = false;
  if (player) {
    shootBehaviour = player->GetComponent<ShootBehaviour>();
    pointtopoint = player->GetComponent<PointToPointCover>();
  }
  if (camOffset.y > 0.0f)
    peek::Log::Warning(
        "Vertical Cam Offset (Y) will be ignored during collisions!\n"
        "It is recommended to set all vertical offset in Pivot Offset.");
}

// Runs only while enabled: a disabled orbit camera leaves the camera object to the cover-point run.
void ThirdPersonOrbitCam::OnUpdate() {
  if (!player) return;
  const float dt = peek::Time::deltaTime();
  targetPivotOffset = pivotOffset;
  targetCamOffset = camOffset;
  isCustomOffset = true;
  playerIsRotatingCameraThisFrame = false;

  if (mobileinput) {
    if (!TouchInput()) return;
  } else {
    AxisInput();
  }

  angleV = peek::Clamp(angleV, minVerticalAngle, targetMaxVerticalAngle);
  angleV = peek::LerpAngle(angleV, angleV + recoilAngle, kRecoilRate * dt);

  if (peek::SqrMagnitude(firstDirection_) >= kZeroDirectionSq) {
    angleH -= deltaH_;
    UpdateLockAngle();
    angleH += deltaH_;
  }
  if (peek::SqrMagnitude(forwardHorizontalRef_) >= kZeroDirectionSq) ClampHorizontal();

  const peek::Quat yaw = peek::Euler(0.0f, angleH, 0.0f);
  // angleV counts upward, a rotation's pitch downward.
  const peek::Quat view = peek::Euler(-angleV, angleH, 0.0f);
  peek::Transform& cam = transform();
  cam.SetRotation(view);

  if (peek::Camera* c = GetComponentInChildren<peek::Camera>())
    c->fieldOfView = peek::Lerp(c->fieldOfView, targetFOV_, dt);

  const peek::Vec3 playerPos = player->transform().position();
  const peek::Vec3 offset = ClearOffset(playerPos + yaw * targetPivotOffset, view);

  const float t = peek::Clamp01(smooth * dt);
  smoothPivotOffset_ = peek::Lerp(smoothPivotOffset_, pivotOffset, t);
  // In front of a wall the camera slides in to the pivot rather than stopping at the wall.
  const bool shortened = peek::SqrMagnitude(offset) < peek::SqrMagnitude(targetCamOffset);
  smoothCamOffset_ = peek::Lerp(smoothCamOffset_, shortened ? peek::kZero3 : offset, t);
  cam.SetPosition(playerPos + yaw * smoothPivotOffset_ + view * smoothCamOffset_);

  if (recoilAngle > 0.0f) {
    recoilAngle -= kRecoilSettle * dt;
  } else if (recoilAngle < 0.0f) {
    recoilAngle += kRecoilSettle * dt;
  }
}

// The view follows the first touch that is not over the interface; a touch on a button belongs to the
// button. With one finger this is the first touch, and a frame whose touches all lie over the interface
// leaves the camera where it is. With several, a finger dragging the view and one holding the fire button
// work together.
bool ThirdPersonOrbitCam::TouchInput() {
  const int count = peek::Input::touchCount();
  if (count == 0) return true;
  peek::Touch touch;
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    touch = peek::Input::GetTouch(i);
    found = !IsTouchOverUI(touch);
  }
  if (!found) return false;
  if (!shootBehaviour && player) shootBehaviour = player->GetComponent<ShootBehaviour>();
  if (!pointtopoint && player) pointtopoint = player->GetComponent<PointToPointCover>();

  FireButtonHold* button = FireButtonHold::current;
  if (touch.phase == peek::TouchPhase::Began && pointtopoint && !pointtopoint->isMoving && canshoot &&
      shootBehaviour) {
    shootBehaviour->PressDownShootBtnClick();
    // The finger holds the fire as the button does: the controls press every frame until it lifts. A press
    // acts on what is ready in its frame (the cover, the peek side's animation value, the view's offset, a
    // camera reset still pending from the last release), so one press alone can leave the soldier hidden.
    if (button) button->HoldFromView();
  }
  if (touch.phase == peek::TouchPhase::Moved) {
    angleH += 0.1f * touch.deltaPosition.x * horizontalAimingSpeed;
    angleV += 0.1f * touch.deltaPosition.y * verticalAimingSpeed;
    playerIsRotatingCameraThisFrame = true;
  } else if (touch.phase == peek::TouchPhase::Ended || touch.phase == peek::TouchPhase::Canceled) {
    // Lifting a view finger while another finger holds the fire button leaves that hold alone.
    const bool buttonStillHeld = button && button->HeldByButton() && count > 1;
    if (!buttonStillHeld) {
      if (button) button->Release();
      if (shootBehaviour) shootBehaviour->PressUpShootBtnClick();
    }
  }
  return true;
}

void ThirdPersonOrbitCam::AxisInput() {
  const float dt = peek::Time::deltaTime();
  angleH += peek::Clamp(peek::Input::GetAxis("Mouse X"), -1.0f, 1.0f) * horizontalAimingSpeed;
  angleV += peek::Clamp(peek::Input::GetAxis("Mouse Y"), -1.0f, 1.0f) * verticalAimingSpeed;
  angleH += peek::Clamp(peek::Input::GetAxis(XAxis), -1.0f, 1.0f) * kJoystickRate * horizontalAimingSpeed * dt;
  angleV += peek::Clamp(peek::Input::GetAxis(YAxis), -1.0f, 1.0f) * kJoystickRate * verticalAimingSpeed * dt;
  // The test looks at the angles themselves, not at this frame's change: away from the zero heading the
  // mouse branch always counts as turning, which only weakens the aim assist's pull.
  playerIsRotatingCameraThisFrame = std::fabs(angleH) > 0.05f || std::fabs(angleV) > 0.05f;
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

void ThirdPersonOrbitCam::LockOnDirection(const peek::Vec3& direction) {
  if (peek::SqrMagnitude(firstDirection_) < kZeroDirectionSq)
    firstDirection_ = peek::Vec3(direction.x, 0.0f, direction.z);
  directionToLock_ = peek::Lerp(directionToLock_, direction, smooth * 0.15f * peek::Time::deltaTime());
}

void ThirdPersonOrbitCam::UnlockOnDirection() {
  deltaH_ = 0.0f;
  firstDirection_ = directionToLock_ = peek::kZero3;
}

void ThirdPersonOrbitCam::UpdateLockAngle() {
  directionToLock_.y = 0.0f;
  deltaH_ = SignedHorizontalAngle(firstDirection_, directionToLock_);
}

void ThirdPersonOrbitCam::ToggleClampHorizontal(float LeftAngle, float RightAngle, const peek::Vec3& fwd) {
  forwardHorizontalRef_ = fwd;
  leftRelHorizontalAngle_ = LeftAngle;
  rightRelHorizontalAngle_ = RightAngle;
}

void ThirdPersonOrbitCam::ClampHorizontal() {
  peek::Vec3 f = transform().forward();
  f.y = 0.0f;
  // Negative while the view is turned right of the reference.
  const float s = SignedHorizontalAngle(f, forwardHorizontalRef_);
  const float i =
      peek::Clamp(peek::Input::GetAxis("Mouse X"), -1.0f, 1.0f) * horizontalAimingSpeed +
      peek::Clamp(peek::Input::GetAxis("Analog X"), -1.0f, 1.0f) * kJoystickRate * horizontalAimingSpeed *
          peek::Time::deltaTime();
  const bool beyondLeft = s < 0.0f && s < leftRelHorizontalAngle_;
  if ((beyondLeft && i > 0.0f) || (!beyondLeft && i < 0.0f && s > rightRelHorizontalAngle_)) angleH -= i;
}

peek::Vec3 ThirdPersonOrbitCam::ClearOffset(const peek::Vec3& base, const peek::Quat& view) const {
  peek::Vec3 offset = targetCamOffset;
  for (;;) {
    const float len = peek::Magnitude(offset);
    if (!(len >= kWallStep)) break;  // also ends the loop on a non-finite offset
    if (DoubleViewingPosCheck(base + view * offset)) break;
    offset -= offset / len * kWallStep;
  }
  if (!(peek::Magnitude(offset) >= kWallStep)) offset = peek::kZero3;
  return offset;
}

peek::Vec3 ThirdPersonOrbitCam::PivotTarget() const { return player->transform().position() + pivotOffset; }

bool ThirdPersonOrbitCam::DoubleViewingPosCheck(const peek::Vec3& checkPos) const {
  return ViewingPosCheck(checkPos) && ReverseViewingPosCheck(checkPos);
}

bool ThirdPersonOrbitCam::ViewingPosCheck(const peek::Vec3& checkPos) const {
  if (!player) return true;
  const peek::Vec3 target = PivotTarget();
  const peek::Vec3 path = target - checkPos;
  const auto hit = peek::Physics::SphereCast(checkPos, kWallProbeRadius, path, peek::Magnitude(path));
  if (!hit) return true;
  return hit->object == player.Get() || (hit->collider && hit->collider->isTrigger);
}

bool ThirdPersonOrbitCam::ReverseViewingPosCheck(const peek::Vec3& checkPos) const {
  if (!player) return true;
  const peek::Vec3 target = PivotTarget();
  const peek::Vec3 path = checkPos - target;
  const auto hit = peek::Physics::SphereCast(target, kWallProbeRadius, path, peek::Magnitude(path));
  if (!hit) return true;
  return hit->object == player.Get() || hit->object == &owner() || (hit->collider && hit->collider->isTrigger);
}

float ThirdPersonOrbitCam::GetCurrentPivotMagnitude(const peek::Vec3& finalPivotOffset) const {
  return peek::Magnitude(finalPivotOffset - smoothPivotOffset_);
}

void ThirdPersonOrbitCam::Describe(peek::TypeBuilder<ThirdPersonOrbitCam>& t) {
  t.Field("player", &ThirdPersonOrbitCam::player)
      .Field("pivotOffset", &ThirdPersonOrbitCam::pivotOffset)
      .Field("camOffset", &ThirdPersonOrbitCam::camOffset)
      .Field("smooth", &ThirdPersonOrbitCam::smooth).Range(0, peek::kNoLimit)
      .Field("horizontalAimingSpeed", &ThirdPersonOrbitCam::horizontalAimingSpeed)
      .Field("verticalAimingSpeed", &ThirdPersonOrbitCam::verticalAimingSpeed)
      .Field("maxVerticalAngle", &ThirdPersonOrbitCam::maxVerticalAngle)
      .Field("minVerticalAngle", &ThirdPersonOrbitCam::minVerticalAngle)
      .Field("XAxis", &ThirdPersonOrbitCam::XAxis)
      .Field("YAxis", &ThirdPersonOrbitCam::YAxis)
      .Field("angleH", &ThirdPersonOrbitCam::angleH)
      .Field("angleV", &ThirdPersonOrbitCam::angleV)
      .Field("targetPivotOffset", &ThirdPersonOrbitCam::targetPivotOffset)
      .Field("targetCamOffset", &ThirdPersonOrbitCam::targetCamOffset)
      .Field("targetMaxVerticalAngle", &ThirdPersonOrbitCam::targetMaxVerticalAngle)
      .Field("isCustomOffset", &ThirdPersonOrbitCam::isCustomOffset)
      .Field("recoilAngle", &ThirdPersonOrbitCam::recoilAngle)
      .Field("isOrbiting", &ThirdPersonOrbitCam::isOrbiting)
      .Field("mobileinput", &ThirdPersonOrbitCam::mobileinput)
      .Field("shootBehaviour", &ThirdPersonOrbitCam::shootBehaviour)
      .Field("pointtopoint", &ThirdPersonOrbitCam::pointtopoint)
      .Field("playerIsRotatingCameraThisFrame", &ThirdPersonOrbitCam::playerIsRotatingCameraThisFrame)
      .Field("canshoot", &ThirdPersonOrbitCam::canshoot)
      .Method("ResetTargetOffsets", &ThirdPersonOrbitCam::ResetTargetOffsets)
      .Method("SetXCamOffset", &ThirdPersonOrbitCam::SetXCamOffset)
      .Method("SetYCamOffset", &ThirdPersonOrbitCam::SetYCamOffset)
      .Method("ResetYCamOffset", &ThirdPersonOrbitCam::ResetYCamOffset)
      .Method("SetFOV", &ThirdPersonOrbitCam::SetFOV)
      .Method("ResetFOV", &ThirdPersonOrbitCam::ResetFOV)
      .Method("SetMaxVerticalAngle", &ThirdPersonOrbitCam::SetMaxVerticalAngle)
      .Method("ResetMaxVerticalAngle", &ThirdPersonOrbitCam::ResetMaxVerticalAngle)
      .Method("BounceVertical", &ThirdPersonOrbitCam::BounceVertical)
      .Method("UnlockOnDirection", &ThirdPersonOrbitCam::UnlockOnDirection)
      .Method("GetH", &ThirdPersonOrbitCam::GetH)
      .Method("DoubleViewingPosCheck", &ThirdPersonOrbitCam::DoubleViewingPosCheck);
}
