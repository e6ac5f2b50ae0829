// A gun the shop offers: the authored record (name, category, price, base stats, upgrade limits) and, at run
// time, whether it is owned, its upgrade level and the stats of that level.
//
// Records live in content as one file per gun ({"type": "GunData", ...}). Unlike other typed assets they are
// not read-only: every holder of a record's path shares one GunData for the whole run, so the run-time state
// the shop sets is the state every holder sees. The file name (without ".json") is the record's asset name,
// the prefix of its ownership key; gunName is the prefix of its upgrade key and the value stored as the
// selection. The two may differ, and both forms are part of the stored format.
#pragma once

#include <memory>
#include <string>

#include "platform/data/Assets.h"
#include "platform/data/Spawning.h"
#include "shop/GunCategory.h"

class GunData {
public:
  std::string gunName;
  peek::TemplateRef gunModel;  ///< the gun's model; optional
  std::string gunIcon;         ///< picture name under content/textures/ ("" = none)
  GunCategory category = GunCategory::Pistol;
  int gunId = 0;
  float baseFireRate = 0.0f;  ///< shots per second at upgrade level 0
  int baseMagazineSize = 0;   ///< rounds at upgrade level 0
  int cost = 0;               ///< purchase price, coins
  bool isPurchased = false;   ///< run time
  float currentFireRate = 0.0f;  ///< run time: shots per second at upgradeLevel
  int currentMagazineSize = 0;   ///< run time: rounds at upgradeLevel
  int upgradeLevel = 0;          ///< run time: 0..maxUpgradeLevel as the shop stores it
  int maxUpgradeLevel = 3;
  int upgradeCost = 200;  ///< price of one upgrade step, gold

  std::string assetName;  ///< the record's file name without ".json"; set when loaded
  std::string assetPath;  ///< the file's path under the content root; set when loaded

  // One level up from the current values (no store write); nothing at the limit.
  void ApplyUpgrade();
  bool CanUpgrade() const { return upgradeLevel < maxUpgradeLevel; }
  // The base values plus the increments of every level from 1 to upgradeLevel, added in level order.
  void RecalculateStats();
  // One level up, stored (and flushed) under gunName, stats recomputed. False and no change at the limit.
  bool TryUpgrade();

  static void Describe(peek::RecordBuilder<GunData>& r) {
    r.Field("gunName", &GunData::gunName)
        .Field("gunModel", &GunData::gunModel)
        .Field("gunIcon", &GunData::gunIcon)
        .Field("category", &GunData::category)
        .Field("gunId", &GunData::gunId)
        .Field("baseFireRate", &GunData::baseFireRate).Range(0, peek::kNoLimit)
        .Field("baseMagazineSize", &GunData::baseMagazineSize).Range(0, peek::kNoLimit)
        .Field("cost", &GunData::cost).Range(0, peek::kNoLimit)
        .Field("maxUpgradeLevel", &GunData::maxUpgradeLevel).Range(0, peek::kNoLimit)
        .Field("upgradeCost", &GunData::upgradeCost).Range(0, peek::kNoLimit);
  }
};

// What reaching upgrade level k adds: 0.1 and 1 at level 1, 0.2 and 2 at level 2, 0.4 and 4 from level 3 on.
float FireRateIncrement(int levelReached);
int MagazineIncrement(int levelReached);

// The shared record at a path under the content root, loaded on first use; nullptr with *error set when the
// file is missing or malformed.
std::shared_ptr<GunData> LoadGunData(const std::string& path, std::string* error);
// Forgets every loaded record (tests, content reloads); holders keep theirs.
void ForgetLoadedGunData();

// A gun record field in content: the record's path, or null for none.
template <>
struct peek::FieldCodec<std::shared_ptr<GunData>> {
  static const char* TypeName() { return "gun record"; }
  static bool Read(const nlohmann::json& j, std::shared_ptr<GunData>& v, LoadContext& ctx);
  static nlohmann::json Write(const std::shared_ptr<GunData>& v);
  static void Copy(const std::shared_ptr<GunData>& s, std::shared_ptr<GunData>& d, const CloneMap&) { d = s; }
};
