// Stored progress: keys, types and defaults, composed keys, and which setters reach the file at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "progress/GameConstant.h"
#include "platform/prefs/PreferenceStore.h"

using peek::PreferenceStore;

namespace {

// The GameConstant functions take no store and work on PreferenceStore::Main(), which the tests
// share. The fixture therefore points that store at a new file before each test and closes it
// afterwards, so no test sees another's progress.
class GameConstantTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Tests within one process
    // reuse the name, so a file left by an interrupted run is removed before opening; otherwise
    // its values would replace the expected defaults.
    path = std::filesystem::temp_directory_path() / ("peekshot_gc_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    ASSERT_TRUE(PreferenceStore::Main().Open(path.string()));
  }
  void TearDown() override {
    // Close comes first because it still flushes to the file; the database and SQLite's two side
    // files are removed after that. Removing a file that does not exist is no error.
    PreferenceStore::Main().Close();
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + ext);
  }
  // What a second reader of the file sees: only flushed values.
  int OnDiskInt(const std::string& key, int def) {
    // A separate store has no access to the pending changes in Main(). Callers pass -1 as the
    // default, which none of the setters in that test stores, so -1 means the key is not on disk.
    PreferenceStore other;
    other.Open(path.string());
    return other.GetInt(key, def);
  }
  std::filesystem::path path;
};

TEST_F(GameConstantTest, KeyConstantsAreTheStoredFormat) {
  // The texts are spelled out because they are the keys in players' existing files: with a changed
  // constant, progress already saved would no longer be found.
  EXPECT_EQ(GameConstant::weapon_selection, "SelectedGun");
  EXPECT_EQ(GameConstant::weapon_purchase, "Weapon_purchased");
  EXPECT_EQ(GameConstant::weapon_upgrade, "_upgradeLevel");
  EXPECT_EQ(GameConstant::cash_reward, "CashReward");
  EXPECT_EQ(GameConstant::gold_reward, "GoldReward");
  EXPECT_EQ(GameConstant::mode_selection, "ModeSelection");
  EXPECT_EQ(GameConstant::level_selection, "LevelSelection");
  EXPECT_EQ(GameConstant::unlock_level_selection, "UnLockLevel");
}

TEST_F(GameConstantTest, FreshInstallationReadsDefaultsWithoutWriting) {
  EXPECT_EQ(GameConstant::GetCashReward(), 1000);
  EXPECT_EQ(GameConstant::GetGoldReward(), 4);
  EXPECT_EQ(GameConstant::GetModeSelection(), 0);
  EXPECT_EQ(GameConstant::GetLevelSelection(), 0);
  EXPECT_EQ(GameConstant::GetLevelUnlock(), 0);
  EXPECT_EQ(GameConstant::GetWeaponPurchase("Pistol"), 0);
  EXPECT_EQ(GameConstant::GetWeaponUpgrade("Pistol"), 0);
  EXPECT_EQ(GameConstant::GetWeaponSelection(), "");
  // Had a getter stored the default it returned, such as the 1000 coins, it would show up here as
  // a pending change.
  EXPECT_EQ(PreferenceStore::Main().PendingChanges(), 0u);
}

TEST_F(GameConstantTest, ComposedKeysAndTypes) {
  GameConstant::SetWeaponPurchase("AK_Asset");
  GameConstant::SetWeaponUpgrade("AK-47", 3);
  GameConstant::SetWeaponSelection("AK-47");
  PreferenceStore& p = PreferenceStore::Main();
  // The name and the suffix are joined without a separator, so "AK_Asset" gives
  // "AK_AssetWeapon_purchased", while the upgrade suffix brings its own underscore. The default of
  // -1 tells a missing or wrongly typed value from the stored one.
  EXPECT_EQ(p.GetInt("AK_AssetWeapon_purchased", -1), 1);
  EXPECT_EQ(p.GetInt("AK-47_upgradeLevel", -1), 3);
  EXPECT_EQ(p.GetString("SelectedGun", "?"), "AK-47");
  // Asset name and gunName keep separate prefixes.
  EXPECT_EQ(GameConstant::GetWeaponPurchase("AK-47"), 0);
  EXPECT_EQ(GameConstant::GetWeaponUpgrade("AK_Asset"), 0);
  // A value stored under another type reads as the default.
  p.SetString("CashReward", "lots");
  EXPECT_EQ(GameConstant::GetCashReward(), 1000);
}

TEST_F(GameConstantTest, UnlockKeyFollowsTheStoredModeAtTheMomentOfTheCall) {
  // No mode has been stored yet, so it reads as 0 and the key becomes "0UnLockLevel".
  GameConstant::SetLevelUnlock(2);
  EXPECT_EQ(PreferenceStore::Main().GetInt("0UnLockLevel", -1), 2);
  GameConstant::SetModeSelection(3);
  EXPECT_EQ(GameConstant::GetLevelUnlock(), 0);
  GameConstant::SetLevelUnlock(1);
  EXPECT_EQ(PreferenceStore::Main().GetInt("3UnLockLevel", -1), 1);
  EXPECT_EQ(PreferenceStore::Main().GetInt("0UnLockLevel", -1), 2);  // the former mode is untouched
  // A negative mode is not clamped or rejected; it goes into the key as it is, giving
  // "-1UnLockLevel".
  GameConstant::SetModeSelection(-1);
  GameConstant::SetLevelUnlock(5);
  EXPECT_EQ(PreferenceStore::Main().GetInt("-1UnLockLevel", -1), 5);
}

TEST_F(GameConstantTest, OnlyTheGunSettersFlush) {
  GameConstant::SetCashReward(700);
  GameConstant::SetGoldReward(2);
  GameConstant::SetLevelSelection(1);
  GameConstant::SetLevelUnlock(1);
  GameConstant::SetModeSelection(0);
  // The five setters above have changed only memory, so the file still lacks their keys and the
  // default comes back.
  EXPECT_EQ(OnDiskInt("CashReward", -1), -1);
  EXPECT_EQ(OnDiskInt("LevelSelection", -1), -1);
  // A purchase flushes everything pending, cash included.
  GameConstant::SetWeaponPurchase("Shotgun");
  EXPECT_EQ(OnDiskInt("CashReward", -1), 700);
  EXPECT_EQ(OnDiskInt("ShotgunWeapon_purchased", -1), 1);
  // Each remaining gun setter is preceded by a new change that does not flush by itself. Finding
  // that change on disk, here the gold value 1, proves that the gun setter wrote everything
  // pending.
  GameConstant::SetGoldReward(1);
  GameConstant::SetWeaponUpgrade("Shotgun", 1);
  EXPECT_EQ(OnDiskInt("GoldReward", -1), 1);
  GameConstant::SetCashReward(5);
  GameConstant::SetWeaponSelection("Shotgun");
  EXPECT_EQ(OnDiskInt("CashReward", -1), 5);
}

}  // namespace
