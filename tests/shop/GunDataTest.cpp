// Gun records: the upgrade arithmetic over levels 0..5 with the default and a raised limit, the limit itself,
// the stored level write of TryUpgrade, and loading records from content.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "progress/GameConstant.h"
#include "platform/prefs/PreferenceStore.h"
#include "shop/GunData.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempContent.h"

using peek::PreferenceStore;

namespace {

constexpr float kBaseRate = 0.3f;
constexpr int kBaseMag = 12;

class GunDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    path = std::filesystem::temp_directory_path() / ("peekshot_gundata_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    PreferenceStore::Main().Close();
    ASSERT_TRUE(PreferenceStore::Main().Open(path.string()));
  }
  void TearDown() override {
    PreferenceStore::Main().Close();
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + ext);
  }
  int OnDiskInt(const std::string& key, int def) {
    PreferenceStore other;
    other.Open(path.string());
    return other.GetInt(key, def);
  }
  static GunData Gun(int maxLevel, int level) {
    GunData g;
    g.gunName = "Ranger";
    g.baseFireRate = kBaseRate;
    g.baseMagazineSize = kBaseMag;
    g.maxUpgradeLevel = maxLevel;
    g.upgradeLevel = level;
    return g;
  }
  std::filesystem::path path;
};

struct LevelCase {
  int maxLevel;
  int level;
  float rate;  // single-precision additions in level order, as the increments table gives them
  int mag;
};

// Increments: level 1 adds 0.1 / 1, level 2 adds 0.2 / 2, every level from 3 on adds 0.4 / 4.
const LevelCase kLevels[] = {
    {3, 0, kBaseRate, kBaseMag},
    {3, 1, kBaseRate + 0.1f, kBaseMag + 1},
    {3, 2, kBaseRate + 0.1f + 0.2f, kBaseMag + 3},
    {3, 3, kBaseRate + 0.1f + 0.2f + 0.4f, kBaseMag + 7},
    // Above the limit (a level stored by hand): the sum goes on the same way.
    {3, 4, kBaseRate + 0.1f + 0.2f + 0.4f + 0.4f, kBaseMag + 11},
    {3, 5, kBaseRate + 0.1f + 0.2f + 0.4f + 0.4f + 0.4f, kBaseMag + 15},
    {5, 0, kBaseRate, kBaseMag},
    {5, 1, kBaseRate + 0.1f, kBaseMag + 1},
    {5, 2, kBaseRate + 0.1f + 0.2f, kBaseMag + 3},
    {5, 3, kBaseRate + 0.1f + 0.2f + 0.4f, kBaseMag + 7},
    {5, 4, kBaseRate + 0.1f + 0.2f + 0.4f + 0.4f, kBaseMag + 11},
    {5, 5, kBaseRate + 0.1f + 0.2f + 0.4f + 0.4f + 0.4f, kBaseMag + 15},
};

TEST_F(GunDataTest, UpgradeArithmeticOverLevelsZeroToFive) {
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE("max " + std::to_string(c.maxLevel) + ", level " + std::to_string(c.level));
    GunData g = Gun(c.maxLevel, c.level);
    g.RecalculateStats();
    EXPECT_EQ(g.currentFireRate, c.rate);  // exact: the same float operations in the same order
    EXPECT_EQ(g.currentMagazineSize, c.mag);
    EXPECT_EQ(g.CanUpgrade(), c.level < c.maxLevel);

    // One step up from the level below gives what a recalculation at this level gives.
    if (c.level >= 1 && c.level <= c.maxLevel) {
      GunData below = Gun(c.maxLevel, c.level - 1);
      below.RecalculateStats();
      below.ApplyUpgrade();
      EXPECT_EQ(below.upgradeLevel, c.level);
      EXPECT_EQ(below.currentFireRate, c.rate);
      EXPECT_EQ(below.currentMagazineSize, c.mag);
    }

    // At or above the limit neither operation changes anything, nor writes the store.
    GunData top = Gun(c.maxLevel, c.level);
    top.RecalculateStats();
    const std::string key = "Ranger_upgradeLevel";
    PreferenceStore::Main().DeleteKey(key);
    PreferenceStore::Main().Flush();
    if (c.level >= c.maxLevel) {
      top.ApplyUpgrade();
      EXPECT_FALSE(top.TryUpgrade());
      EXPECT_EQ(top.upgradeLevel, c.level);
      EXPECT_EQ(top.currentFireRate, c.rate);
      EXPECT_EQ(top.currentMagazineSize, c.mag);
      EXPECT_FALSE(PreferenceStore::Main().HasKey(key));
    } else {
      // TryUpgrade stores the new level under gunName, flushed, and recomputes the stats.
      EXPECT_TRUE(top.TryUpgrade());
      EXPECT_EQ(top.upgradeLevel, c.level + 1);
      EXPECT_EQ(OnDiskInt(key, -1), c.level + 1);
      GunData next = Gun(c.maxLevel, c.level + 1);
      next.RecalculateStats();
      EXPECT_EQ(top.currentFireRate, next.currentFireRate);
      EXPECT_EQ(top.currentMagazineSize, next.currentMagazineSize);
    }
  }
}

TEST_F(GunDataTest, LevelsBelowOneGiveTheBaseValues) {
  for (int level : {0, -1, -7, INT_MIN}) {
    GunData g = Gun(3, level);
    g.currentFireRate = 99.0f;
    g.currentMagazineSize = 99;
    g.RecalculateStats();
    EXPECT_EQ(g.currentFireRate, kBaseRate) << level;
    EXPECT_EQ(g.currentMagazineSize, kBaseMag) << level;
  }
}

TEST_F(GunDataTest, AHugeStoredLevelEndsWithAFiniteRateAndAMagazineHeldInRange) {
  GunData g = Gun(3, INT_MAX);
  g.RecalculateStats();
  EXPECT_GT(g.currentFireRate, 1e6f);
  EXPECT_EQ(g.currentFireRate + 0.4f, g.currentFireRate);  // stopped only where adding changes nothing
  EXPECT_EQ(g.currentMagazineSize, INT_MAX);
}

TEST(GunDataLoadTest, RecordsLoadOnceSharedAndNamedAfterTheirFile) {
  peek::testing::StartGameWorld();
  peek::testing::TempContent content("gundata_load");
  ForgetLoadedGunData();
  content.Write("guns/rifle_ranger.json",
                R"({"type": "GunData", "gunName": "Ranger", "category": "Rifle", "baseFireRate": 8.5,
                    "baseMagazineSize": 30, "cost": 400, "upgradeCost": 5})");
  content.Write("guns/bad_field.json", R"({"type": "GunData", "gunName": "X", "isPurchased": true})");
  content.Write("guns/bad_category.json", R"({"type": "GunData", "gunName": "X", "category": "Laser"})");
  std::string error;
  auto a = LoadGunData("guns/rifle_ranger.json", &error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->assetName, "rifle_ranger");
  EXPECT_EQ(a->gunName, "Ranger");
  EXPECT_EQ(a->category, GunCategory::Rifle);
  EXPECT_EQ(a->baseFireRate, 8.5f);
  EXPECT_EQ(a->baseMagazineSize, 30);
  EXPECT_EQ(a->cost, 400);
  EXPECT_EQ(a->maxUpgradeLevel, 3);  // not authored: the default
  EXPECT_EQ(a->upgradeCost, 5);
  a->upgradeLevel = 2;
  EXPECT_EQ(LoadGunData("guns/rifle_ranger.json", &error)->upgradeLevel, 2) << "one record per file for the run";

  // Run-time state is not authored; an unknown category is refused, naming the file.
  for (const char* bad : {"guns/bad_field.json", "guns/bad_category.json", "guns/missing.json"}) {
    error.clear();
    EXPECT_FALSE(LoadGunData(bad, &error)) << bad;
    EXPECT_NE(error.find(std::filesystem::path(bad).filename().string()), std::string::npos) << error;
  }
  ForgetLoadedGunData();
}

// A record priced below zero would pay the player for buying; it is refused whole, naming file and field.
TEST(GunDataLoadTest, RecordsOutsideTheirRangesAreRefused) {
  peek::testing::StartGameWorld();
  peek::testing::TempContent content("gundata_ranges");
  ForgetLoadedGunData();
  struct Case {
    const char* fields;
    const char* problem;  // empty: loads
  } cases[] = {
      {R"("cost": 0, "upgradeCost": 0, "maxUpgradeLevel": 0)", ""},
      {R"("cost": -300)", "/cost: \"cost\" -300 is out of its range >= 0"},
      {R"("upgradeCost": -200)", "/upgradeCost: \"upgradeCost\" -200 is out of its range >= 0"},
      {R"("baseMagazineSize": -1)", "/baseMagazineSize:"},
      {R"("baseFireRate": -0.5)", "/baseFireRate:"},
      {R"("maxUpgradeLevel": -3)", "/maxUpgradeLevel:"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string path = "guns/ranged" + std::to_string(i++) + ".json";
    content.Write(path, std::string(R"({"type": "GunData", "gunName": "X", )") + c.fields + "}");
    std::string error;
    auto record = LoadGunData(path, &error);
    if (*c.problem == '\0') {
      EXPECT_TRUE(record) << error;
      continue;
    }
    EXPECT_FALSE(record);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
  ForgetLoadedGunData();
}

}  // namespace
