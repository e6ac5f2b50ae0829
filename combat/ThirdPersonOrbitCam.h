// The orbit camera that owns the view at a cover point: it circles the soldier from the horizontal angle
// angleH and the vertical angle angleV, turns with a drag on the view (or the mouse and joystick axes),
// starts and stops the soldier's aiming with a touch on the open view, slides in toward the pivot in front
// of walls, eases its offsets and field of view, and shows the weapon's vertical kick. While disabled it
// leaves the camera object alone (the cover-point run moves it then).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Types.h"

class ShootBehaviour;
class PointToPointCover;

class ThirdPersonOrbitCam : public peek::Component {
public:
  peek::Ref<peek::SceneObject> player;          ///< the soldier orbited
  peek::Vec3 pivotOffset{0.0f, 1.7f, 0.0f};     ///< pivot from the soldier's origin, metres, turned by angleH
  peek::Vec3 camOffset{0.4f, 0.0f, -2.0f};      ///< camera from the pivot, metres, turned by the view rotation
  float smooth = 10.0f;                         ///< rate of the offset easing, per second (>= 0)
  float horizontalAimingSpeed = 6.0f;           ///< degrees per pixel of drag / 0.1, and per unit of axis
  float verticalAimingSpeed = 6.0f;             ///< the same, vertically
  float maxVerticalAngle = 30.0f;               ///< highest pitch, degrees (looking up is positive)
  float minVerticalAngle = -60.0f;              ///< lowest pitch, degrees
  std::string XAxis = "Analog X";               ///< joystick axis that turns the view
  std::string YAxis = "Analog Y";               ///< joystick axis that pitches the view

  float angleH = 0.0f;  ///< horizontal orbit angle (yaw), degrees
  float angleV = 0.0f;  ///< vertical orbit angle (pitch), degrees, positive looks up

  // The offsets eased toward. Each frame starts them over from pivotOffset / camOffset, so what other
  // components write here lasts for the rest of that frame only.
  peek::Vec3 targetPivotOffset{0.0f};
  peek::Vec3 targetCamOffset{0.0f};
  float targetMaxVerticalAngle = 30.0f;  ///< the pitch limit in force, degrees
  bool isCustomOffset = false;
  float recoilAngle = 0.0f;  ///< current vertical kick, degrees; settles at 2 degrees per second

  bool isOrbiting = false;   ///< the orbit camera owns the view (set by the cover-point run)
  bool mobileinput = true;   ///< true: touches turn the view and shoot; false: mouse and joystick axes
  peek::Ref<ShootBehaviour> shootBehaviour;     ///< the soldier's weapon behaviour (found on creation)
  peek::Ref<PointToPointCover> pointtopoint;    ///< the soldier's cover-point run (found on creation)
  bool playerIsRotatingCameraThisFrame = false;  ///< the player turned the view in the latest update
  bool canshoot = false;     ///< a touch on the view may start shooting (true while fighting at a point)

  float GetH() const { return angleH; }

  // True when the touch's position lies over an element of the on-screen interface that takes the pointer.
  static bool IsTouchOverUI(const peek::Touch& touch);
  void SetTargetOffsets(const peek::Vec3& newPivotOffset, const peek::Vec3& newCamOffset);
  void ResetTargetOffsets();
  void SetXCamOffset(float x) { targetCamOffset.x = x; }
  void SetYCamOffset(float y) { targetCamOffset.y = y; }
  void ResetYCamOffset() { targetCamOffset.y = camOffset.y; }
  void SetFOV(float customFOV) { targetFOV_ = customFOV; }
  void ResetFOV() { targetFOV_ = defaultFOV_; }
  void SetMaxVerticalAngle(float angle) { targetMaxVerticalAngle = angle; }
  void ResetMaxVerticalAngle() { targetMaxVerticalAngle = maxVerticalAngle; }
  void BounceVertical(float degrees) { recoilAngle = degrees; }
  // Orientation lock: turns the orbit with a direction that moves away from the one first locked on.
  void LockOnDirection(const peek::Vec3& direction);
  void UnlockOnDirection();
  // Horizontal clamp: mouse and joystick turns that would carry the view beyond the limits (degrees
  // left and right of fwd) are taken back. A zero fwd removes the clamp.
  void ToggleClampHorizontal(float LeftAngle, float RightAngle, const peek::Vec3& fwd);
  // A camera position is clear when nothing stands between it and the pivot, seen from both ends.
  bool DoubleViewingPosCheck(const peek::Vec3& checkPos) const;
  float GetCurrentPivotMagnitude(const peek::Vec3& finalPivotOffset) const;

  float defaultFOV() const { return defaultFOV_; }
  float targetFOV() const { return targetFOV_; }
  float deltaH() const { return deltaH_; }
  peek::Vec3 smoothCamOffset() const { return smoothCamOffset_; }
  peek::Vec3 smoothPivotOffset() const { return smoothPivotOffset_; }

  void OnCreate() override;
  void OnUpdate() override;

  static void Describe(peek::TypeBuilder<ThirdPersonOrbitCam>& t);

private:
  peek::Vec3 smoothPivotOffset_{0.0f};
  peek::Vec3 smoothCamOffset_{0.0f};
  float defaultFOV_ = 60.0f;
  float targetFOV_ = 60.0f;
  float deltaH_ = 0.0f;
  peek::Vec3 firstDirection_{0.0f};
  peek::Vec3 directionToLock_{0.0f};
  peek::Vec3 forwardHorizontalRef_{0.0f};
  float leftRelHorizontalAngle_ = 0.0f;
  float rightRelHorizontalAngle_ = 0.0f;

  // Returns false when the frame's update must end here (the driving touch is over the interface).
  bool TouchInput();
  void AxisInput();
  void UpdateLockAngle();
  void ClampHorizontal();
  // The camera offset after the wall test: targetCamOffset shortened until its position is clear.
  peek::Vec3 ClearOffset(const peek::Vec3& base, const peek::Quat& view) const;
  bool ViewingPosCheck(const peek::Vec3& checkPos) const;
  bool ReverseViewingPosCheck(const peek::Vec3& checkPos) const;
  peek::Vec3 PivotTarget() const;
};
