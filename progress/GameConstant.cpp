// The stored keys of progress, over the preference store.
#include "progress/GameConstant.h"

#include "platform/prefs/PreferenceStore.h"

using peek::PreferenceStore;

// Maps each progress value to one key of the main preference store and keeps no copy here, so a
// getter sees the latest stored value. Values held per gun put the gun's name in front of a shared
// suffix, and level unlocks put the current mode number in front. That makes order matter: the
// mode has to be stored before an unlock is read or written for it.
const std::string GameConstant::weapon_selection = "SelectedGun";
const std::string GameConstant::weapon_purchase = "Weapon_purchased";
const std::string GameConstant::weapon_upgrade = "_upgradeLevel";
const std::string GameConstant::cash_reward = "CashReward";
const std::string GameConstant::gold_reward = "GoldReward";
const std::string GameConstant::mode_selection = "ModeSelection";
const std::string GameConstant::level_selection = "LevelSelection";
const std::string GameConstant::unlock_level_selection = "UnLockLevel";

namespace {
PreferenceStore& Store() { return PreferenceStore::Main(); }
// With mode 2 stored the key is "2UnLockLevel"; with no mode stored, the default 0 gives
// "0UnLockLevel".
std::string UnlockKey() { return std::to_string(GameConstant::GetModeSelection()) + GameConstant::unlock_level_selection; }
}  // namespace

void GameConstant::SetWeaponSelection(const std::string& gunname) {
  Store().SetString(weapon_selection, gunname);
  Store().FlushOrReport("the gun selection");
}
std::string GameConstant::GetWeaponSelection() { return Store().GetString(weapon_selection, ""); }

void GameConstant::SetWeaponPurchase(const std::string& gunname) {
  // A gun named "Rifle" is kept under "RifleWeapon_purchased", so changing a gun's name loses its
  // stored purchase and upgrade level.
  Store().SetInt(gunname + weapon_purchase, 1);
  Store().FlushOrReport("the purchase of " + gunname);
}
int GameConstant::GetWeaponPurchase(const std::string& gunname) { return Store().GetInt(gunname + weapon_purchase, 0); }

void GameConstant::SetWeaponUpgrade(const std::string& gunname, int upgradelevel) {
  Store().SetInt(gunname + weapon_upgrade, upgradelevel);
  Store().FlushOrReport("the upgrade of " + gunname);
}
int GameConstant::GetWeaponUpgrade(const std::string& gunname) { return Store().GetInt(gunname + weapon_upgrade, 0); }

void GameConstant::SetCashReward(int cash) { Store().SetInt(cash_reward, cash); }
// The default 1000 is returned but not written; the key stays missing until SetCashReward runs.
int GameConstant::GetCashReward() { return Store().GetInt(cash_reward, 1000); }
void GameConstant::SetGoldReward(int gold) { Store().SetInt(gold_reward, gold); }
int GameConstant::GetGoldReward() { return Store().GetInt(gold_reward, 4); }

int GameConstant::GetModeSelection() { return Store().GetInt(mode_selection, 0); }
void GameConstant::SetModeSelection(int index) { Store().SetInt(mode_selection, index); }
int GameConstant::GetLevelSelection() { return Store().GetInt(level_selection, 0); }
void GameConstant::SetLevelSelection(int index) { Store().SetInt(level_selection, index); }

int GameConstant::GetLevelUnlock() { return Store().GetInt(UnlockKey(), 0); }
void GameConstant::SetLevelUnlock(int index) { Store().SetInt(UnlockKey(), index); }
