// The selected gun in the soldier's hands.
#include "shop/ShopLoadout.h"

#include <algorithm>
#include <climits>

#include "combat/ShootBehaviour.h"
#include "progress/GameConstant.h"
#include "platform/core/Log.h"

// Rewrites one of the soldier's authored weapon items from the gun selected in the store. Apply
// finds the record by name, picks the weapon by the record's category, copies name, stats and
// firing mode into it and moves it to the end of the enabling order. A failed lookup returns
// before any weapon is touched.
void ShopLoadout::OnCreate() { Apply(); }

bool ShopLoadout::Apply() {
  appliedGun.clear();
  const std::string selection = GameConstant::GetWeaponSelection();
  if (selection.empty()) return false;
  std::shared_ptr<GunData> gun;
  for (const auto& g : allGuns)
    if (g && g->gunName == selection) {
      gun = g;
      break;
    }
  if (!gun) {
    peek::Log::Warning("loadout: the selected gun \"" + selection + "\" is not in the shop; the authored weapons stay");
    return false;
  }
  const int category = static_cast<int>(gun->category);
  // A category outside the list, or an entry left unset, gives null and ends in the warning below.
  InteractiveWeapon* item = category >= 0 && category < static_cast<int>(categoryWeapons.size())
                                ? categoryWeapons[static_cast<std::size_t>(category)].Get()
                                : nullptr;
  if (!item) {
    peek::Log::Warning("loadout: no weapon of the soldier stands for the category of \"" + selection + "\"");
    return false;
  }
  // The level comes from the store here, so the stats do not depend on the shop screen having run
  // first.
  gun->upgradeLevel = GameConstant::GetWeaponUpgrade(gun->gunName);
  gun->RecalculateStats();

  const std::string replaced = item->label;
  item->label = gun->gunName;
  if (!gun->gunIcon.empty()) item->sprite = gun->gunIcon;
  // The shop's fire rate is shots per second; the weapon waits seconds between shots.
  if (gun->currentFireRate > 0.0f) {
    // A rate of 4 shots per second becomes a wait of 0.25 seconds.
    item->fireRate = 1.0f / gun->currentFireRate;
  } else {
    peek::Log::Warning("loadout: \"" + selection + "\" has no positive fire rate; the weapon keeps its own");
  }
  if (gun->currentMagazineSize >= 1) {
    item->mag = gun->currentMagazineSize;
    // A magazine of 12 with 4 reserve magazines gives 48 rounds; the product is taken in 64 bits
    // and capped at INT_MAX.
    const long long reserve = static_cast<long long>(item->mag) * std::max(reserveMagazines, 0);
    item->totalBullets = static_cast<int>(std::min<long long>(reserve, INT_MAX));
  }
  if (category < static_cast<int>(categoryModes.size())) {
    item->mode = categoryModes[static_cast<std::size_t>(category)];
    if (item->mode != InteractiveWeapon::WeaponMode::BURST) item->burstSize = 1;
  }

  // The gun comes alive last, so it is the one in hand.
  if (ShootBehaviour* shoot = shootBehaviour.Get()) {
    auto& order = shoot->enable_weapons;
    auto it = std::find_if(order.begin(), order.end(),
                           [item](const peek::Ref<peek::SceneObject>& o) { return o.Get() == &item->owner(); });
    // Moves only this weapon to the back and keeps the order of the others: A, B, C with A chosen
    // becomes B, C, A.
    if (it != order.end()) std::rotate(it, it + 1, order.end());
  }
  appliedGun = gun->gunName;
  peek::Log::Info("loadout: " + gun->gunName + " at level " + std::to_string(gun->upgradeLevel) + " in place of " +
                  replaced);
  return true;
}
