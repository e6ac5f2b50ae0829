// The shop's selection carried into play: which authored weapon the selected gun replaces, with the stats of
// its stored upgrade level, and that it comes alive last (in hand); what stays when nothing applies.
#include <gtest/gtest.h>

#include "combat/InteractiveWeapon.h"
#include "combat/ShootBehaviour.h"
#include "progress/GameConstant.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "shop/ShopLoadout.h"
#include "tests/support/GameWorld.h"
#include "tests/support/StoreWorld.h"

using namespace peek;
using Mode = InteractiveWeapon::WeaponMode;

namespace {

// Gives a test three authored weapons that differ only in name, and a shop with one gun per
// category. A test stores its selection first, then calls Make, and reads the outcome from items
// and Order.
class ShopLoadoutTest : public ::testing::Test {
protected:
  // The table tests call this again for each case, on top of the framework's own call, so it has
  // to rebuild everything.
  void SetUp() override {
    ASSERT_TRUE(peek::testing::StartStoreWorld());
    World& w = World::Get();
    // The vector outlives the world. Without this, items[0] would still be a weapon of the
    // previous case's world.
    items.clear();
    player = w.CreateObject("Player");
    player->SetActive(false);
    shoot = player->AddComponent<ShootBehaviour>();
    // The position in this list is the index used for items throughout, and also the starting
    // order of enable_weapons.
    for (const char* name : {"Pistol", "Burst Rifle", "Assault Rifle"}) {
      SceneObject* o = w.CreateObject(name, player);
      auto* item = o->AddComponent<InteractiveWeapon>();
      item->label = name;
      item->fireRate = 0.5f;
      item->mag = 10;
      item->totalBullets = 40;
      // Mode, burst size and magazine start at values that no expected result shares, so a field
      // left unwritten shows up.
      item->mode = Mode::BURST;
      item->burstSize = 3;
      items.push_back(item);
      shoot->enable_weapons.emplace_back(o);
    }
    // The base rate is inverted to give the weapon's fireRate, so the Mule's rate of 0 has no
    // usable inverse.
    guns = {Gun("p9", "P9", GunCategory::Pistol, 2.0f, 12), Gun("kestrel", "Kestrel", GunCategory::Rifle, 8.0f, 30),
            Gun("owl", "Owl", GunCategory::Sniper, 0.8f, 5), Gun("mule", "Mule", GunCategory::Shotgun, 0.0f, 6)};
  }
  void TearDown() override { World::Reset(); }

  static std::shared_ptr<GunData> Gun(const char* asset, const char* name, GunCategory c, float rate, int mag) {
    auto g = std::make_shared<GunData>();
    g->assetName = asset;
    g->gunName = name;
    g->category = c;
    g->baseFireRate = rate;
    g->baseMagazineSize = mag;
    return g;
  }
  // Makes the loadout the way a scene does: its creation applies the stored selection.
  ShopLoadout* Make() {
    SceneObject* o = World::Get().CreateObject("Loadout");
    // Kept inactive until the fields below are filled; activating it earlier would apply the
    // selection to empty lists.
    o->SetActive(false);
    auto* l = o->AddComponent<ShopLoadout>();
    l->allGuns = guns;
    l->shootBehaviour = shoot;
    // This list and the next are both indexed by gun category: pistol, rifle, sniper, shotgun. The
    // last two share the Burst Rifle, items[1].
    l->categoryWeapons = {items[0], items[2], items[1], items[1]};
    l->categoryModes = {Mode::SEMI, Mode::AUTO, Mode::SEMI, Mode::SEMI};
    o->SetActive(true);
    return l;
  }
  // Reads the object names, not the labels, so a weapon relabelled "P9" is still listed as
  // "Pistol".
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (const auto& r : shoot->enable_weapons) out.push_back(r->name);
    return out;
  }

  SceneObject* player = nullptr;
  ShootBehaviour* shoot = nullptr;
  std::vector<InteractiveWeapon*> items;
  std::vector<std::shared_ptr<GunData>> guns;
};

TEST_F(ShopLoadoutTest, TheSelectedGunTakesItsCategorysWeaponAtItsStoredLevel) {
  // Upgrade steps add up. Kestrel at level 2 has a rate of 8 + 0.1 + 0.2 = 8.3, so a fireRate of
  // about 0.12, and its magazine grows from 30 to 33. Owl at level 3 reaches 1.5, about 0.67, and
  // goes from 5 to 12.
  const struct {
    const char* selection;
    int level;
    int item;  // index of the replaced authored weapon
    float fireRate;
    int mag;
    Mode mode;
    std::vector<std::string> order;
  } cases[] = {
      {"P9", 0, 0, 1.0f / 2.0f, 12, Mode::SEMI, {"Burst Rifle", "Assault Rifle", "Pistol"}},
      {"Kestrel", 2, 2, 1.0f / (8.0f + 0.1f + 0.2f), 33, Mode::AUTO, {"Pistol", "Burst Rifle", "Assault Rifle"}},
      {"Owl", 3, 1, 1.0f / (0.8f + 0.1f + 0.2f + 0.4f), 12, Mode::SEMI, {"Pistol", "Assault Rifle", "Burst Rifle"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    // Starts over with unchanged weapons; otherwise the previous case's replacement would fail the
    // untouched check below.
    SetUp();
    GameConstant::SetWeaponSelection(c.selection);
    GameConstant::SetWeaponUpgrade(c.selection, c.level);
    ShopLoadout* l = Make();
    EXPECT_EQ(l->appliedGun, c.selection);
    InteractiveWeapon& w = *items[static_cast<std::size_t>(c.item)];
    EXPECT_EQ(w.label, c.selection);
    EXPECT_FLOAT_EQ(w.fireRate, c.fireRate);
    EXPECT_EQ(w.mag, c.mag);
    // The total is four magazines of the upgraded size, 132 for Kestrel, not of the base size.
    EXPECT_EQ(w.totalBullets, 4 * c.mag);
    EXPECT_EQ(w.mode, c.mode);
    EXPECT_EQ(w.burstSize, 1);
    // The replaced weapon moves to the end and the others keep their order. Kestrel's weapon is
    // last already, so its list stays the same.
    EXPECT_EQ(Order(), c.order);
    // The other authored weapons are untouched.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (static_cast<int>(i) != c.item) { EXPECT_EQ(items[i]->fireRate, 0.5f) << i; }
    TearDown();
  }
}

TEST_F(ShopLoadoutTest, WithoutAUsableSelectionTheAuthoredWeaponsStay) {
  const struct {
    const char* selection;  // nullptr: none stored
    const char* warning;    // "" when nothing is said
  } cases[] = {{nullptr, ""}, {"Ghost", "not in the shop"}};
  for (const auto& c : cases) {
    SetUp();
    if (c.selection) GameConstant::SetWeaponSelection(c.selection);
    // Capturing has to begin before Make, because the warning is raised while the loadout is
    // created.
    LogCapture log;
    ShopLoadout* l = Make();
    EXPECT_EQ(l->appliedGun, "");
    EXPECT_EQ(items[2]->label, "Assault Rifle");
    EXPECT_EQ(items[2]->mag, 10);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Pistol", "Burst Rifle", "Assault Rifle"}));
    // True for a non-empty text; the case with nothing stored must stay entirely free of warnings.
    if (*c.warning) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    } else {
      EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    }
    TearDown();
  }
}

// Only the fire rate is held back: label and magazine still come from the gun. No upgrade is
// stored, so the magazine is the base 6.
TEST_F(ShopLoadoutTest, AGunWithoutAFireRateKeepsTheWeaponsOwn) {
  GameConstant::SetWeaponSelection("Mule");
  LogCapture log;
  Make();
  EXPECT_EQ(items[1]->label, "Mule");
  EXPECT_EQ(items[1]->fireRate, 0.5f);
  EXPECT_EQ(items[1]->mag, 6);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no positive fire rate"));
}

}  // namespace
