// The soldier's aiming mode: the aim flag, published to the animation controller as "Aim" (every shot needs
// it), the over-the-shoulder camera offsets while aiming, turning the soldier toward the camera's heading while
// it overrides the other behaviours, and the crosshair in the middle of the screen while at a cover point.
// The fire button switches aiming on (ToggleAimOn); the level flow switches it off (ToggleAimOff).
#pragma once

#include "platform/math/Types.h"
#include "platform/render/Pictures.h"
#include "platform/render/Rect.h"
#include "soldier/GenericBehaviour.h"

class PointToPointCover;

class AimBehaviour : public GenericBehaviour {
public:
  static constexpr float kAimOnFirstWait = 0.05f;   ///< seconds before ToggleAimOn looks at the lock
  static constexpr float kAimOnSecondWait = 0.1f;   ///< seconds before it takes over the soldier
  static constexpr float kAimOffFirstWait = 0.3f;   ///< seconds before ToggleAimOff resets the camera
  static constexpr float kAimOffSecondWait = 0.05f;  ///< seconds before it hands the soldier back

  peek::Texture crosshair;                   ///< drawn while in cover; swapped by the weapon behaviour
  float aimTurnSmoothing = 0.15f;            ///< turn rate factor toward the camera heading (>= 0)
  peek::Vec3 aimPivotOffset{0.5f, 1.2f, 0.0f};  ///< camera pivot while aiming, metres; x is the shoulder side
  peek::Vec3 aimCamOffset{0.0f, 0.4f, -0.7f};   ///< camera from the pivot while aiming, metres
  int aimBool = 0;                           ///< identifier of the animation bool "Aim"
  bool aim = false;                          ///< aiming mode
  bool peekCorner = false;                   ///< the soldier peeks round the corner of its cover
  peek::Ref<PointToPointCover> pointToPointCover;

  void OnStart() override;
  void OnUpdate() override;
  void OnInterfacePass() override;
  void LocalFixedUpdate() override;
  void LocalLateUpdate() override;

  void CallToggleAimOn();
  void CallToggleAimOff();
  peek::Routine ToggleAimOn();
  peek::Routine ToggleAimOff();
  void AimManagement();
  void Rotating();

  // Where the crosshair goes on a screen of that size: centred, the screen halves in whole pixels.
  // A rectangle from the top-left corner, in pixels.
  static peek::Rect CrosshairRect(int screenWidth, int screenHeight, int textureWidth, int textureHeight);

  static void Describe(peek::TypeBuilder<AimBehaviour>& t);

private:
  float ShoulderSign() const;
};
