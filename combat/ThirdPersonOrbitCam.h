// The orbit camera that owns the view at a cover point: while enabled it circles the soldier from the
// horizontal angle angleH and the vertical angle angleV, easing toward its target offsets; while disabled
// it leaves the camera object alone (the cover-point run moves it then).
// Minimal for now: touch turning, the shot started by a touch, wall clearance, field of view and recoil
// belong to the combat work and are not here yet.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

class ThirdPersonOrbitCam : public peek::Component {
public:
  peek::Ref<peek::SceneObject> player;          ///< the soldier orbited
  peek::Vec3 pivotOffset{0.0f, 1.7f, 0.0f};     ///< pivot from the soldier's origin, metres, turned by angleH
  peek::Vec3 camOffset{0.4f, 0.0f, -2.0f};      ///< camera from the pivot, metres, turned by the view rotation
  float smooth = 10.0f;                         ///< rate of the offset easing, per second (>= 0)
  float horizontalAimingSpeed = 6.0f;           ///< horizontal turn speed
  float verticalAimingSpeed = 6.0f;             ///< vertical turn speed
  float maxVerticalAngle = 30.0f;               ///< highest pitch, degrees
  float minVerticalAngle = -60.0f;              ///< lowest pitch, degrees

  float angleH = 0.0f;       ///< horizontal orbit angle (yaw), degrees
  float angleV = 0.0f;       ///< vertical orbit angle (pitch), degrees
  bool isOrbiting = false;   ///< the orbit camera owns the view
  bool canshoot = false;     ///< a touch on the view may start shooting
  float recoilAngle = 0.0f;  ///< current vertical kick of the weapon, degrees (set by the weapon behaviour)

  peek::Vec3 targetPivotOffset{0.0f};
  peek::Vec3 targetCamOffset{0.0f};
  bool isCustomOffset = false;
  float targetMaxVerticalAngle = 30.0f;

  float GetH() const { return angleH; }

  void OnCreate() override;
  void OnLateUpdate() override;

  void SetTargetOffsets(const peek::Vec3& newPivotOffset, const peek::Vec3& newCamOffset);
  void ResetTargetOffsets();
  void ResetMaxVerticalAngle();

  static void Describe(peek::TypeBuilder<ThirdPersonOrbitCam>& t);

private:
  peek::Vec3 smoothPivotOffset_{0.0f};
  peek::Vec3 smoothCamOffset_{0.0f};
};
