// The on-screen controls of the gameplay scene.
#include "controls/DemoSceneManagement.h"

#include "combat/AimBehaviour.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "level/Level.h"
#include "progress/GameSettings.h"
#include "movement/PointToPointCover.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"

peek::LiveInstance<DemoSceneManagement> DemoSceneManagement::instance;

void DemoSceneManagement::OnCreate() {
  instance = this;
  FireButtonHold::current = this;
  GameSettings::ApplyStored();
  if (GameSettings::LeftHanded()) MirrorControls();
  // The stored aiming sensitivity is the slider's value, ten times the camera's aiming speed.
  ThirdPersonOrbitCam* cam = orbitCam.Get();
  if (!cam) cam = peek::World::Get().FindComponent<ThirdPersonOrbitCam>(true);
  if (!cam) return;
  const float stored = GameSettings::AimingSpeed(cam->horizontalAimingSpeed * 10.0f) / 10.0f;
  if (stored != cam->horizontalAimingSpeed) {
    cam->horizontalAimingSpeed = stored;
    cam->verticalAimingSpeed = stored;
  }
}

void DemoSceneManagement::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (FireButtonHold::current == this) FireButtonHold::current = nullptr;
}

// Flips each control to the other side: anchors, pivot and offset mirrored about the screen's centre line.
void DemoSceneManagement::MirrorControls() {
  mirrored_ = !mirrored_;
  for (const auto& ref : handedControls) {
    peek::SceneObject* o = ref.Get();
    peek::RectTransform* r = o ? o->GetComponent<peek::RectTransform>() : nullptr;
    if (!r) continue;
    const float minX = r->anchorMin.x;
    r->anchorMin.x = 1.0f - r->anchorMax.x;
    r->anchorMax.x = 1.0f - minX;
    r->pivot.x = 1.0f - r->pivot.x;
    r->anchoredPosition.x = -r->anchoredPosition.x;
  }
}

void DemoSceneManagement::OnUpdate() {
  ShowFireButtonAfterBriefing();
  if (GameSettings::LeftHanded() != mirrored_) MirrorControls();  // changed in the settings panel
  if (!isHoldingShoot) heldByButton_ = false;  // the level flow ends a hold by clearing the flag
  if (isHoldingShoot && shootBehaviour) shootBehaviour->PressDownShootBtnClick();
}

// Nothing can be shot while the objective is read: the fire control shows once it has been confirmed.
void DemoSceneManagement::ShowFireButtonAfterBriefing() {
  peek::SceneObject* fire = fire_btn.Get();
  Level* level = Level::current;
  if (!fire || !level) return;
  const bool briefing = level->ObjectiveShown();
  if (fire->activeSelf() == briefing) fire->SetActive(!briefing);
}

// With the toggle setting for peeking, a press starts the hold and the next press ends it; the lift of the
// finger does nothing. The setting is read on each press, so a change in the pause panel counts at once.
void DemoSceneManagement::ShootButtonDownClick(bool press) {
  const bool toggle = GameSettings::PeekMode() == 1;
  if (toggle) {
    if (!press) return;
    if (!heldByButton_) {  // a view finger's hold becomes the button's
      isHoldingShoot = heldByButton_ = true;
      return;
    }
  } else if (press) {
    isHoldingShoot = heldByButton_ = true;
    return;
  }
  if (shootBehaviour) shootBehaviour->PressUpShootBtnClick();
  isHoldingShoot = heldByButton_ = false;
}

void DemoSceneManagement::Changeweapon() {
  if (shootBehaviour) shootBehaviour->ChangeWeapon();
}

void DemoSceneManagement::ReloadBtnClick() {
  if (shootBehaviour) shootBehaviour->ReloadActiveWeapon();
}

void DemoSceneManagement::PointToPointCover() {
  ::PointToPointCover* p2p = pointToPoint.Get();
  if (!p2p && Level::current) p2p = Level::current->ActivePointToPoint();
  if (p2p) p2p->MoveToNextPointManual();
}

void DemoSceneManagement::HeadShotCallback() {
  if (!headshot_marker) return;
  headshot_marker->SetActive(true);
  CancelInvoke("HideHeadShot");
  Invoke("HideHeadShot", kHeadShotShowSeconds);
}

void DemoSceneManagement::HideHeadShot() {
  if (headshot_marker) headshot_marker->SetActive(false);
}

void DemoSceneManagement::Describe(peek::TypeBuilder<DemoSceneManagement>& t) {
  t.Field("shootBehaviour", &DemoSceneManagement::shootBehaviour)
      .Field("aimBehaviour", &DemoSceneManagement::aimBehaviour)
      .Field("fire_btn", &DemoSceneManagement::fire_btn)
      .Field("orbitCam", &DemoSceneManagement::orbitCam)
      .Field("pointToPoint", &DemoSceneManagement::pointToPoint)
      .Field("headshot_marker", &DemoSceneManagement::headshot_marker)
      .Field("handedControls", &DemoSceneManagement::handedControls)
      .Field("isHoldingShoot", &DemoSceneManagement::isHoldingShoot)
      .Method("ShootButtonDownClick", &DemoSceneManagement::ShootButtonDownClick)
      .Method("Changeweapon", &DemoSceneManagement::Changeweapon)
      .Method("ReloadBtnClick", &DemoSceneManagement::ReloadBtnClick)
      .Method("PointToPointCover", &DemoSceneManagement::PointToPointCover)
      .Method("HeadShotCallback", &DemoSceneManagement::HeadShotCallback)
      .Method("HideHeadShot", &DemoSceneManagement::HideHeadShot);
}
