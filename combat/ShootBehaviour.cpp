// The soldier's fire control: for now, the fire button's press and release around the cover point and the
// weapon-slot change. No shot is fired yet.
#include "combat/ShootBehaviour.h"

#include "combat/AimBehaviour.h"
#include "flow/GamePlayManager.h"
#include "movement/PointToPointCover.h"
#include "platform/core/Transform.h"
#include "soldier/BasicBehaviour.h"

void ShootBehaviour::PressDownShootBtnClick() {
  // Called every frame while the button is held; the peek unlock belongs to the first frame of a press.
  if (isShooting) return;
  isShooting = true;
  if (auto* p2p = GetComponent<PointToPointCover>()) p2p->UnFreezeContraints();
}

void ShootBehaviour::PressUpShootBtnClick() {
  isShooting = false;
  if (auto* aimBehaviour = GetComponent<AimBehaviour>()) aimBehaviour->aim = false;
  if (behaviourManager) behaviourManager->h = 0.0f;
  auto* p2p = GetComponent<PointToPointCover>();
  if (!p2p) return;
  // Back onto the cover point the soldier peeked from.
  GamePlayManager* gm = GamePlayManager::instance;
  LevelManager* lm = gm ? gm->lm.Get() : nullptr;
  if (lm && p2p->currentPointIndex >= 0 &&
      p2p->currentPointIndex < static_cast<int>(lm->player_cover_pos.size())) {
    if (peek::SceneObject* point = lm->player_cover_pos[p2p->currentPointIndex].Get())
      transform().SetPosition(point->transform().position());
  }
  p2p->FreezeContraint();
}

void ShootBehaviour::ChangeWeapon() {
  if (weaponCount < 1) weaponCount = 1;
  activeWeapon = (activeWeapon + 1) % weaponCount;
}

void ShootBehaviour::Describe(peek::TypeBuilder<ShootBehaviour>& t) {
  t.Field("canSprint", &ShootBehaviour::canSprint)
      .Field("activeWeapon", &ShootBehaviour::activeWeapon)
      .Field("weaponCount", &ShootBehaviour::weaponCount)
      .Field("isShooting", &ShootBehaviour::isShooting)
      .Method("PressDownShootBtnClick", &ShootBehaviour::PressDownShootBtnClick)
      .Method("PressUpShootBtnClick", &ShootBehaviour::PressUpShootBtnClick)
      .Method("ChangeWeapon", &ShootBehaviour::ChangeWeapon);
}
