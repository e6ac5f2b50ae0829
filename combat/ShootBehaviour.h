// The soldier's fire control. Minimal for now: the level spine needs the press and release handlers of
// the fire button and the weapon change. Press unlocks the soldier's horizontal position so it may peek,
// release ends shooting and locks it again; weapon slots, rays, reloading and peeking arrive with the
// combat work, so no shot is fired yet.
#pragma once

#include "soldier/GenericBehaviour.h"

class ShootBehaviour : public GenericBehaviour {
public:
  int activeWeapon = 0;      ///< index of the weapon slot in hand
  int weaponCount = 1;       ///< number of weapon slots (1..)
  bool isShooting = false;   ///< true while the fire button is held

  void PressDownShootBtnClick();
  void PressUpShootBtnClick();
  void ChangeWeapon();

  static void Describe(peek::TypeBuilder<ShootBehaviour>& t);
};
