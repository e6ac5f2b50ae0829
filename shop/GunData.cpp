// Upgrade arithmetic of gun records and the shared loading of their files.
#include "shop/GunData.h"

#include <climits>
#include <cmath>
#include <map>

#include "progress/GameConstant.h"
#include "platform/data/Content.h"

float FireRateIncrement(int levelReached) {
  if (levelReached >= 3) return 0.4f;
  return static_cast<float>(levelReached) * 0.1f;
}

int MagazineIncrement(int levelReached) {
  if (levelReached >= 3) return 4;
  // k * 0.1 * 10 in single precision is exactly k for k = 1, 2.
  const float tenths = static_cast<float>(levelReached) * 0.1f;
  return static_cast<int>(std::ceil(tenths * 10.0f));
}

namespace {

int SaturatingAdd(int a, long long b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

// Sum of the magazine increments of levels 1..level (0 for level < 1).
long long MagazineGainTo(int level) {
  if (level < 1) return 0;
  if (level == 1) return 1;
  return 3 + 4LL * (level - 2);
}

}  // namespace

void GunData::ApplyUpgrade() {
  if (upgradeLevel >= maxUpgradeLevel) return;
  ++upgradeLevel;
  currentFireRate += FireRateIncrement(upgradeLevel);
  currentMagazineSize = SaturatingAdd(currentMagazineSize, MagazineIncrement(upgradeLevel));
}

void GunData::RecalculateStats() {
  currentFireRate = baseFireRate;
  // The stored level is not range-checked, so a hand-edited store may hold a huge one: the additions stop as
  // soon as one no longer changes the value (every later one would not either), and the magazine is summed in
  // closed form and held within the int range.
  for (int k = 1; k <= upgradeLevel; ++k) {
    const float next = currentFireRate + FireRateIncrement(k);
    if (next == currentFireRate) break;
    currentFireRate = next;
  }
  currentMagazineSize = SaturatingAdd(baseMagazineSize, MagazineGainTo(upgradeLevel));
}

bool GunData::TryUpgrade() {
  if (upgradeLevel >= maxUpgradeLevel) return false;
  ++upgradeLevel;
  GameConstant::SetWeaponUpgrade(gunName, upgradeLevel);
  RecalculateStats();
  return true;
}

namespace {
// By full file path, so that two content roots (tests) never share a record.
std::map<std::string, std::shared_ptr<GunData>>& Loaded() {
  static std::map<std::string, std::shared_ptr<GunData>> loaded;
  return loaded;
}
}  // namespace

std::shared_ptr<GunData> LoadGunData(const std::string& path, std::string* error) {
  const std::string key = peek::Content::PathOf(path);
  if (auto it = Loaded().find(key); it != Loaded().end()) return it->second;
  nlohmann::json j;
  if (!peek::Content::ReadJson(path, j, error)) return nullptr;
  auto record = std::make_shared<GunData>();
  peek::LoadContext ctx;
  ctx.file = key;
  if (!peek::ReadRecord(j, *record, ctx)) {
    if (error) *error = ctx.error;
    return nullptr;
  }
  record->assetName = peek::AssetNameOf(path);
  record->assetPath = path;
  Loaded()[key] = record;
  return record;
}

void ForgetLoadedGunData() { Loaded().clear(); }

bool peek::FieldCodec<std::shared_ptr<GunData>>::Read(const nlohmann::json& j, std::shared_ptr<GunData>& v,
                                                      LoadContext& ctx) {
  v.reset();
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail("expected a gun record path, got " + JsonKindName(j));
  std::string error;
  v = LoadGunData(j.get<std::string>(), &error);
  if (!v) return ctx.Fail("gun record \"" + j.get<std::string>() + "\" did not load: " + error);
  return true;
}

nlohmann::json peek::FieldCodec<std::shared_ptr<GunData>>::Write(const std::shared_ptr<GunData>& v) {
  if (!v) return nullptr;
  return v->assetPath;
}
