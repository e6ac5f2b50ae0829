// Carries the shop's selection into play: at level start, the gun selected in the shop takes the place of the
// soldier's authored weapon of its category, with the fire rate and magazine of its stored upgrade level, and
// is the weapon in hand when the soldier's weapons come alive.
//
// The soldier's weapon items are still inactive at this point (their creation, which takes the magazine as the
// capacity, comes later, when ShootBehaviour brings them alive one after the other); only their authored values
// change. No selection, or a selection that names no record, leaves the authored weapons as they are.
#pragma once

#include <memory>
#include <vector>

#include "combat/InteractiveWeapon.h"
#include "combat/ShootBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "shop/GunData.h"


class ShopLoadout : public peek::Component {
public:
  std::vector<std::shared_ptr<GunData>> allGuns;  ///< the shop's records
  peek::Ref<ShootBehaviour> shootBehaviour;       ///< the soldier's weapon behaviour
  // The authored weapon each category replaces, by GunCategory value (Pistol, Rifle, Sniper, Shotgun), and
  // the firing mode the gun gets there.
  std::vector<peek::Ref<InteractiveWeapon>> categoryWeapons;
  std::vector<InteractiveWeapon::WeaponMode> categoryModes;
  int reserveMagazines = 4;  ///< reserve rounds carried, in magazines of the gun (>= 0)
  std::string appliedGun;    ///< gunName of the gun carried, "" when the authored weapons stay

  void OnCreate() override;
  // Applies the stored selection; true when a gun took an authored weapon's place.
  bool Apply();

  static void Describe(peek::TypeBuilder<ShopLoadout>& t) {
    t.Field("allGuns", &ShopLoadout::allGuns)
        .Field("shootBehaviour", &ShopLoadout::shootBehaviour)
        .Field("categoryWeapons", &ShopLoadout::categoryWeapons)
        .Field("categoryModes", &ShopLoadout::categoryModes)
        .Field("reserveMagazines", &ShopLoadout::reserveMagazines).Range(0, peek::kNoLimit)
        .Field("appliedGun", &ShopLoadout::appliedGun);
  }
};
