// The on-screen controls of the gameplay scene: the fire button's held state (the button itself shows once
// the objective is confirmed; a finger held on the open view holds it as well), the weapon-change and
// next-point buttons, the stored aiming sensitivity applied to the orbit camera on creation, and the
// left-handed layout of the buttons.
#pragma once

#include <vector>

#include "combat/FireButtonHold.h"
#include "platform/core/LiveInstance.h"
#include "platform/core/TypeRegistry.h"

class ShootBehaviour;
class AimBehaviour;
class ThirdPersonOrbitCam;
class PointToPointCover;

class DemoSceneManagement : public FireButtonHold {
public:
  static peek::LiveInstance<DemoSceneManagement> instance;

  peek::Ref<ShootBehaviour> shootBehaviour;
  peek::Ref<AimBehaviour> aimBehaviour;
  peek::Ref<peek::SceneObject> fire_btn;
  peek::Ref<ThirdPersonOrbitCam> orbitCam;       ///< camera whose aiming speeds the stored value sets
  peek::Ref<::PointToPointCover> pointToPoint;   ///< the soldier's traversal, for the next-point button
  peek::Ref<peek::SceneObject> headshot_marker;  ///< shown briefly on a head shot (optional)
  // On-screen buttons laid out for the right thumb; the left-handed setting mirrors them across the screen.
  std::vector<peek::Ref<peek::SceneObject>> handedControls;
  bool isHoldingShoot = false;

  static constexpr float kHeadShotShowSeconds = 1.0f;  ///< seconds the head-shot marker stays up

  void OnCreate() override;
  void OnDestroy() override;
  bool HeldByButton() const override { return isHoldingShoot && heldByButton_; }
  void HoldFromView() override { isHoldingShoot = true; }
  void Release() override { isHoldingShoot = heldByButton_ = false; }
  void OnUpdate() override;

  void ShootButtonDownClick(bool press);
  void Changeweapon();
  // A tap on the weapon display: reloads, as the reload key does (a phone has no keys).
  void ReloadBtnClick();
  // Next-point button: sends the soldier on to the next cover point.
  void PointToPointCover();
  void HeadShotCallback();
  void HideHeadShot();
  bool mirrored() const { return mirrored_; }

  static void Describe(peek::TypeBuilder<DemoSceneManagement>& t);

private:
  void ShowFireButtonAfterBriefing();
  void MirrorControls();
  bool mirrored_ = false;
  bool heldByButton_ = false;  // the hold is the fire button's own (not only a view finger's)
};
