// Every stored key of the game's own progress, and a typed get and set for each value.
// A missing key yields its default; only the three gun setters flush the store at once.
#pragma once

#include <string>

class GameConstant {
public:
  GameConstant() = delete;

  static const std::string weapon_selection;        // "SelectedGun"
  static const std::string weapon_purchase;         // "Weapon_purchased"
  static const std::string weapon_upgrade;          // "_upgradeLevel"
  static const std::string cash_reward;             // "CashReward"
  static const std::string gold_reward;             // "GoldReward"
  static const std::string mode_selection;          // "ModeSelection"
  static const std::string level_selection;         // "LevelSelection"
  static const std::string unlock_level_selection;  // "UnLockLevel"

  static void SetWeaponSelection(const std::string& gunname);
  static std::string GetWeaponSelection();
  // gunname here is the gun record's asset name, not its gunName.
  static void SetWeaponPurchase(const std::string& gunname);
  static int GetWeaponPurchase(const std::string& gunname);
  static void SetWeaponUpgrade(const std::string& gunname, int upgradelevel);
  static int GetWeaponUpgrade(const std::string& gunname);
  static void SetCashReward(int cash);
  static int GetCashReward();
  static void SetGoldReward(int gold);
  static int GetGoldReward();
  static int GetModeSelection();
  static void SetModeSelection(int index);
  static int GetLevelSelection();
  static void SetLevelSelection(int index);
  // The unlock key takes its mode from the stored "ModeSelection" at the moment of the call.
  static int GetLevelUnlock();
  static void SetLevelUnlock(int index);
};
