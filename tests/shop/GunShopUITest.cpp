// The gun shop screen over a small fixture shop (two pistols, two rifles and a look-alike rifle, one sniper,
// no shotgun): first opening, purchases, upgrades, the card texts and buttons, categories and the selection.
// Buttons are pressed as a player would; the store is a real file, read back by a second reader to see what
// was flushed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Spawning.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Pictures.h"
#include "progress/GameConstant.h"
#include "shop/GunItem.h"
#include "shop/GunShopUI.h"
#include "shop/ShopMessage.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempContent.h"

using namespace peek;

namespace {

// The card template. GunItem's fields are bound by paths that start at the root's name, so
// renaming a child means changing its path too. Cost sits one level down, under Price, because the
// whole price block is hidden for an owned gun; PriceShown relies on that nesting.
const char* kCard = R"({"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]},
  {"type": "GunItem", "icon": "Card/Icon", "gunNameText": "Card/Name", "fireRateText": "Card/Rate",
   "magSizeText": "Card/Mag", "costText": "Card/Price/Cost", "selected_gun": "Card/Selected",
   "purchase_btn": "Card/Buy", "select_btn": "Card/Select", "upgrade_btn": "Card/Upgrade",
   "upgradeLevelText": "Card/Level"}],
 "children": [
  {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"name": "Rate", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"name": "Mag", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"name": "Price", "components": [{"type": "RectTransform"}],
   "children": [{"name": "Cost", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Selected", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "Select", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "Upgrade", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";

// The order of allGuns matters: the first gun listed in a category is the one given to a new
// player, and the cards appear in the same order. The twin therefore has to stay behind r_ranger,
// or it would become the free rifle.
const char* kScene = R"({"objects": [
  {"name": "Shop", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "GunShopUI", "gunItemParent": "Shop/Cards", "gunItemTemplate": "templates/card.json",
     "currencyText": "Shop/Coins",
     "allGuns": ["guns/p_pea.json", "guns/p_hornet.json", "guns/r_ranger.json", "guns/r_falcon.json",
                 "guns/r_ranger_twin.json", "guns/s_owl.json"]}],
   "children": [
    {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Cards", "components": [{"type": "RectTransform"}]}]}]})";

// The same shop with a ShopMessage beside it. The message box starts inactive, so a test can tell
// that a tap brought it up, and it stays for 2 seconds.
const char* kSceneWithMessage = R"({"objects": [
  {"name": "Shop", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "GunShopUI", "gunItemParent": "Shop/Cards", "gunItemTemplate": "templates/card.json",
     "currencyText": "Shop/Coins",
     "allGuns": ["guns/p_pea.json", "guns/p_hornet.json", "guns/r_ranger.json", "guns/r_falcon.json",
                 "guns/r_ranger_twin.json", "guns/s_owl.json"]},
    {"type": "ShopMessage", "box": "Shop/Message", "label": "Shop/Message/Label", "seconds": 2}],
   "children": [
    {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Cards", "components": [{"type": "RectTransform"}]},
    {"name": "Message", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})";

// A one-pixel PNG, the icon of every fixture gun.
const char kPixel[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05"
    "\x00\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// asset name, gunName, category, cost, base fire rate, base magazine, max level, upgrade cost (0 = default)
struct Record {
  // The file name without its extension. Ownership is stored under it, as in
  // "r_falconWeapon_purchased", and the cards are named after it.
  const char* asset;
  // The level and the selection are stored under this name, so two records with the same name
  // share both, while ownership stays separate.
  const char* name;
  const char* category;
  int cost;
  float rate;
  int mag;
  int maxLevel;
  // 0 leaves the field out of the JSON, so the record gets the default price, which is 200 gold in
  // the tests below.
  int upgradeCost;
};
// The Falcon's price equals the coin balance of a fresh store, 1000, which the exact-price test
// needs. The twin repeats the name "Ranger" with other stats, so a mix-up between asset name and
// gun name shows in the results.
const Record kRecords[] = {
    {"p_pea", "Pea", "Pistol", 0, 2.5f, 12, 3, 0},         {"p_hornet", "Hornet", "Pistol", 300, 3.5f, 15, 3, 0},
    {"r_ranger", "Ranger", "Rifle", 0, 8.0f, 30, 3, 0},    {"r_falcon", "Falcon", "Rifle", 1000, 9.5f, 35, 2, 0},
    {"r_ranger_twin", "Ranger", "Rifle", 700, 6.0f, 25, 3, 0}, {"s_owl", "Owl", "Sniper", 0, 0.8f, 5, 3, 0},
};

// Each test gets its own content folder, an empty store file and freshly loaded records. Tests
// that need other starting values write them to the store before Open, because the shop reads its
// state when the scene's first frame runs.
class GunShopUITest : public ::testing::Test {
protected:
  void SetUp() override {
    content.Write("input.json", R"({"axes": []})");
    peek::testing::StartGameWorld();
    ClearTemplateCache();
    // Loaded records are shared for the whole run and carry their level and ownership, so a gun
    // bought in one test would still be owned in the next without this.
    ForgetLoadedGunData();
    db = std::filesystem::temp_directory_path() / ("peekshot_shop_" + std::to_string(::getpid()) + ".db");
    RemoveStore();
    // The main store is shared by the whole process and may still be open on another file, so it
    // is closed before it is pointed at this one.
    PreferenceStore::Main().Close();
    ASSERT_TRUE(PreferenceStore::Main().Open(db.string()));
    content.Write("templates/card.json", kCard);
    for (const Record& r : kRecords) {
      nlohmann::json j = {{"type", "GunData"}, {"gunName", r.name}, {"category", r.category}, {"cost", r.cost},
                          {"baseFireRate", r.rate}, {"baseMagazineSize", r.mag}, {"maxUpgradeLevel", r.maxLevel},
                          {"gunIcon", std::string("icon_") + r.asset}};
      if (r.upgradeCost) j["upgradeCost"] = r.upgradeCost;
      content.Write(std::string("guns/") + r.asset + ".json", j.dump());
      // The length is passed explicitly because the picture contains zero bytes, at which a plain
      // C string would end; the 1 taken off is the terminator the compiler adds to the literal.
      content.Write(std::string("textures/icon_") + r.asset + ".png", std::string(kPixel, sizeof kPixel - 1));
    }
  }
  // The world goes first, while the store its components use is still open, and the store is
  // closed before its files are deleted.
  void TearDown() override {
    World::Reset();
    PreferenceStore::Main().Close();
    RemoveStore();
    ClearTemplateCache();
    ForgetLoadedGunData();
  }
  void RemoveStore() {
    // The database may leave a write-ahead log and a shared-memory file next to it; a stale log
    // must not survive beside a new database of the same name.
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + ext);
  }

  // Loads the fixture scene and runs its first frame: the shop opens.
  void Open() {
    std::string error;
    ASSERT_TRUE(content.LoadScene(kScene, &error)) << error;
    Frame();
    shop = World::Get().Find("Shop")->GetComponent<GunShopUI>();
    ASSERT_NE(shop, nullptr);
  }
  void Frame() { World::Get().Step(1.0f / 60.0f); }

  // The cards now in the list, in order.
  std::vector<GunItem*> Cards() const {
    // The result is a snapshot. A purchase, an upgrade, a selection or a change of category
    // rebuilds the list, so the pointers are good only until the next such action.
    std::vector<GunItem*> out;
    for (Transform* t : World::Get().Find("Shop/Cards")->transform().children())
      if (auto* item = t->owner().GetComponent<GunItem>()) out.push_back(item);
    return out;
  }
  // Looks the card up by asset name, not by gun name, since two cards can show "Ranger". Call it
  // again after each press instead of keeping the pointer, because the press may have replaced the
  // card.
  GunItem* Card(const std::string& asset) const {
    for (GunItem* c : Cards())
      if (c->owner().name == asset) return c;
    return nullptr;
  }
  // Returns the shop's own record, not a copy, so tests see what a press changed. For an unknown
  // name the test is marked failed and the first record is returned, as a reference has to refer
  // to something.
  GunData& Gun(const std::string& asset) const {
    for (auto& g : shop->allGuns)
      if (g->assetName == asset) return *g;
    ADD_FAILURE() << "no record " << asset;
    return *shop->allGuns.front();
  }
  // Reads the object's own active flag and not that of its parents. A null reference counts as
  // hidden, because the cast of a null pointer gives null.
  static bool Shown(const Object* c) {
    auto* comp = dynamic_cast<const Component*>(c);
    return comp && comp->owner().activeSelf();
  }
  // Looks at the parent of the cost text, since the price block is switched as a whole and the
  // text's own flag does not tell.
  static bool PriceShown(const GunItem& c) { return c.costText->owner().transform().parent()->owner().activeSelf(); }
  std::string CoinLine() const { return World::Get().Find("Shop/Coins")->GetComponent<Text>()->text; }
  // A second store on the same file sees only what has been written out. A value that the main
  // store has set but not yet flushed comes back as def, which is how the tests tell the two
  // apart.
  int OnDiskInt(const std::string& key, int def) const {
    PreferenceStore other;
    other.Open(db.string());
    return other.GetInt(key, def);
  }
  // The default is a text no gun uses, so a missing key cannot be mistaken for a stored name.
  std::string OnDiskString(const std::string& key) const {
    PreferenceStore other;
    other.Open(db.string());
    return other.GetString(key, "<absent>");
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (GunItem* c : Cards()) out.push_back(c->owner().name);
    return out;
  }

  peek::testing::TempContent content{"gunshop"};
  std::filesystem::path db;
  GunShopUI* shop = nullptr;
};

TEST_F(GunShopUITest, FirstOpeningOnAFreshStore) {
  Open();
  // The first gun of each category is owned, stored (flushed) under its asset name; no shotgun exists.
  for (const Record& r : kRecords) {
    const bool first = std::string(r.asset) == "p_pea" || std::string(r.asset) == "r_ranger" ||
                       std::string(r.asset) == "s_owl";
    EXPECT_EQ(Gun(r.asset).isPurchased, first) << r.asset;
    // The default of 0 lets a gun that is not owned pass whether its key is absent or holds 0.
    EXPECT_EQ(OnDiskInt(std::string(r.asset) + "Weapon_purchased", 0), first ? 1 : 0) << r.asset;
  }
  // The selection is stored as the gun name, "Pea", and not as the asset name, "p_pea".
  EXPECT_EQ(OnDiskString("SelectedGun"), "Pea");
  EXPECT_EQ(CoinLine(), "Coins: 1000");
  EXPECT_EQ(shop->player_cash, 1000);

  // The pistols, in list order: the owned, selected one and the one for sale.
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_pea", "p_hornet"}));
  GunItem& pea = *Card("p_pea");
  EXPECT_EQ(pea.gunNameText->text, "Pea");
  EXPECT_EQ(pea.fireRateText->text, "Fire Rate: 2.5");
  EXPECT_EQ(pea.magSizeText->text, "Mag: 12");
  EXPECT_EQ(pea.upgradeLevelText->text, "Lv. 0");
  EXPECT_EQ(pea.icon->sprite, "icon_p_pea");
  EXPECT_FALSE(Shown(pea.purchase_btn.Get()));
  EXPECT_FALSE(Shown(pea.select_btn.Get())) << "the equipped gun offers SELECT";
  EXPECT_TRUE(Shown(pea.selected_gun.Get()));
  EXPECT_TRUE(Shown(pea.upgrade_btn.Get()));
  EXPECT_FALSE(PriceShown(pea));
  GunItem& hornet = *Card("p_hornet");
  EXPECT_EQ(hornet.costText->text, "Cost: 300");
  EXPECT_TRUE(Shown(hornet.purchase_btn.Get()));
  EXPECT_FALSE(Shown(hornet.select_btn.Get()));
  EXPECT_FALSE(Shown(hornet.selected_gun.Get()));
  EXPECT_FALSE(Shown(hornet.upgrade_btn.Get()));
  EXPECT_TRUE(PriceShown(hornet));
}

TEST_F(GunShopUITest, BuyingWithExactlyThePriceLeavesNothingAndDoesNotSelect) {
  Open();
  shop->OnCategoryButtonClicked("Rifle");
  // The boundary of the price check: 1000 coins against a price of 1000 must be enough, leaving 0.
  ASSERT_TRUE(Card("r_falcon")->purchase_btn->Press());  // costs 1000, the whole fresh balance
  EXPECT_EQ(CoinLine(), "Coins: 0");
  EXPECT_TRUE(Gun("r_falcon").isPurchased);
  // Both the coins and the ownership reached the file.
  EXPECT_EQ(OnDiskInt("CashReward", -1), 0);
  EXPECT_EQ(OnDiskInt("r_falconWeapon_purchased", 0), 1);
  EXPECT_EQ(OnDiskString("SelectedGun"), "Pea");
  GunItem& falcon = *Card("r_falcon");  // the rebuilt card
  EXPECT_FALSE(Shown(falcon.purchase_btn.Get()));
  EXPECT_TRUE(Shown(falcon.select_btn.Get()));
  EXPECT_FALSE(Shown(falcon.selected_gun.Get()));
  EXPECT_FALSE(PriceShown(falcon));
}

TEST_F(GunShopUITest, BuyingShortOfThePriceChangesNothing) {
  struct Case {
    int cash;
    const char* line;
  };
  // 999 is one coin short of the price, and -50 checks that a negative balance is neither
  // corrected nor accepted as payment.
  for (Case c : {Case{999, "Coins: 999"}, Case{-50, "Coins: -50"}}) {
    SCOPED_TRACE(c.cash);
    PreferenceStore::Main().SetInt("CashReward", c.cash);
    PreferenceStore::Main().Flush();
    Open();
    shop->OnCategoryButtonClicked("Rifle");
    EXPECT_EQ(CoinLine(), c.line);  // stored balances are shown as they are
    // Taken after the shop has opened, since opening may itself write to the store. An equal count
    // after the press shows that the refusal did not even queue a change.
    const std::size_t pendingBefore = PreferenceStore::Main().PendingChanges();
    ASSERT_TRUE(Card("r_falcon")->purchase_btn->Press());
    EXPECT_EQ(CoinLine(), c.line);
    EXPECT_FALSE(Gun("r_falcon").isPurchased);
    EXPECT_EQ(PreferenceStore::Main().GetInt("CashReward", 0), c.cash);
    EXPECT_EQ(PreferenceStore::Main().PendingChanges(), pendingBefore);
    EXPECT_TRUE(Shown(Card("r_falcon")->purchase_btn.Get()));
    // The next pass loads the scene again and needs an empty world; the store stays open and only
    // its balance is overwritten.
    World::Reset();
    peek::testing::StartGameWorld();
  }
}

TEST_F(GunShopUITest, WithTheDefaultGoldAndUpgradeCostEveryUpgradeOnlyLogsNoEnoughGold) {
  Open();
  LogCapture log;
  int presses = 0;
  for (const char* category : {"Pistol", "Rifle", "Sniper"}) {
    shop->OnCategoryButtonClicked(category);
    for (GunItem* card : Cards()) {
      if (!Shown(card->upgrade_btn.Get())) continue;
      // The name is copied before pressing, so the later lookups do not go through a card that a
      // rebuild may have replaced.
      const std::string asset = card->owner().name;
      for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Card(asset)->upgrade_btn->Press());
        ++presses;
      }
      EXPECT_EQ(Gun(asset).upgradeLevel, 0);
      EXPECT_EQ(Card(asset)->upgradeLevelText->text, "Lv. 0");
    }
  }
  EXPECT_EQ(presses, 6);  // the three owned guns, twice each
  EXPECT_EQ(log.Count("no enough gold"), presses);
  // The total equals the number of refusals, so nothing else was logged, whether by the presses or
  // by changing category.
  EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(presses));
  EXPECT_EQ(GameConstant::GetGoldReward(), 4);
  // The 4 above is a default supplied on reading; neither asking for it nor a refused upgrade
  // stores it.
  EXPECT_FALSE(PreferenceStore::Main().HasKey("GoldReward"));
  EXPECT_FALSE(PreferenceStore::Main().HasKey("Pea_upgradeLevel"));
}

TEST_F(GunShopUITest, UpgradesSpendGoldRaiseTheLevelAndHideTheButtonAtTheTop) {
  // Three upgrades at 200 each take 650 down to 450, 250 and 50.
  PreferenceStore::Main().SetInt("GoldReward", 650);
  PreferenceStore::Main().Flush();
  Open();
  const struct {
    int gold;
    const char* level;
    const char* rate;
    // From the base values 2.5 and 12, the levels add 0.1, 0.2 and 0.4 to the rate and 1, 2 and 4
    // to the magazine: 2.6 and 13, 2.8 and 15, 3.2 and 19.
    const char* mag;
  } steps[] = {{450, "Lv. 1", "Fire Rate: 2.6", "Mag: 13"},
               {250, "Lv. 2", "Fire Rate: 2.8", "Mag: 15"},
               {50, "Lv. 3", "Fire Rate: 3.2", "Mag: 19"}};
  for (const auto& s : steps) {
    ASSERT_TRUE(Shown(Card("p_pea")->upgrade_btn.Get()));
    ASSERT_TRUE(Card("p_pea")->upgrade_btn->Press());
    GunItem& pea = *Card("p_pea");
    EXPECT_EQ(pea.upgradeLevelText->text, s.level);
    EXPECT_EQ(pea.fireRateText->text, s.rate);
    EXPECT_EQ(pea.magSizeText->text, s.mag);
    // The gold and the level are both on disk after each upgrade.
    EXPECT_EQ(OnDiskInt("GoldReward", -1), s.gold);
    EXPECT_EQ(OnDiskInt("Pea_upgradeLevel", -1), Gun("p_pea").upgradeLevel);
  }
  // The level hides it, not the 50 gold left: the first test shows the button on a level 0 gun
  // with less gold than that.
  EXPECT_FALSE(Shown(Card("p_pea")->upgrade_btn.Get())) << "at the highest level the upgrade button hides";
  // An unowned gun never shows it, whatever the gold.
  EXPECT_FALSE(Shown(Card("p_hornet")->upgrade_btn.Get()));
  // The level comes back from the store on the next opening.
  World::Reset();
  peek::testing::StartGameWorld();
  // Without this the record in memory would still be at level 3, and the check below would pass
  // even if the level were never read from the store.
  ForgetLoadedGunData();
  Open();
  EXPECT_EQ(Card("p_pea")->upgradeLevelText->text, "Lv. 3");
  EXPECT_EQ(Card("p_pea")->fireRateText->text, "Fire Rate: 3.2");
}

TEST_F(GunShopUITest, CategoryByNameOrNumber) {
  Open();
  const struct {
    const char* arg;
    // The cases run in order on one shop, so an ignored argument has to leave the value of the
    // case before it. "0" comes just ahead of the ignored ones, which is why they all expect 0 and
    // the pistols.
    int category;  // currentCategory afterwards
    std::vector<std::string> cards;
  } cases[] = {
      {"Rifle", 1, {"r_ranger", "r_falcon", "r_ranger_twin"}},
      {"2", 2, {"s_owl"}},
      {"Shotgun", 3, {}},  // a category without guns
      {"7", 7, {}},        // a number outside the members is accepted
      {"-1", -1, {}},
      {"0", 0, {"p_pea", "p_hornet"}},
      {"rifle", 0, {"p_pea", "p_hornet"}},  // names are case-sensitive: ignored
      {"Laser", 0, {"p_pea", "p_hornet"}},
      {"", 0, {"p_pea", "p_hornet"}},
      {"1.5", 0, {"p_pea", "p_hornet"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    // Through the registered method, as the category buttons' bindings reach it.
    std::any arg = std::string(c.arg);
    // The method is found by its name and takes its argument in a std::any that must hold a
    // std::string; the cast in the test's setup above is therefore not optional.
    const MethodInfo* m = shop->typeInfo()->FindMethod("OnCategoryButtonClicked");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->call(*shop, &arg));
    EXPECT_EQ(shop->currentCategory, c.category);
    EXPECT_EQ(Names(), c.cards);
  }
}

TEST_F(GunShopUITest, SelectingMovesTheMarkerAndLogs) {
  Open();
  shop->OnCategoryButtonClicked("Pistol");
  ASSERT_TRUE(Card("p_hornet")->purchase_btn->Press());
  EXPECT_TRUE(Shown(Card("p_pea")->selected_gun.Get())) << "a purchase does not select";
  LogCapture log;
  // The card is looked up again because the purchase rebuilt the list; the button pressed here
  // belongs to the new card.
  ASSERT_TRUE(Card("p_hornet")->select_btn->Press());
  EXPECT_TRUE(log.Contains("Selected gun: Hornet"));
  EXPECT_EQ(OnDiskString("SelectedGun"), "Hornet");
  EXPECT_TRUE(Shown(Card("p_hornet")->selected_gun.Get()));
  EXPECT_FALSE(Shown(Card("p_pea")->selected_gun.Get()));
  // The old cards are gone from the list at once: one card per gun.
  EXPECT_EQ(Names(), (std::vector<std::string>{"p_pea", "p_hornet"}));
  Frame();
  // Checked once more after a frame, when removals put off to the end of a frame would have taken
  // place: the new cards must survive them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"p_pea", "p_hornet"}));
}

TEST_F(GunShopUITest, RecordsSharingAGunNameShareTheLevelAndTheMarker) {
  PreferenceStore& p = PreferenceStore::Main();
  // Only the twin's ownership has to be stored; r_ranger is owned anyway, as the first rifle in
  // the list.
  p.SetInt("r_ranger_twinWeapon_purchased", 1);
  p.SetInt("Ranger_upgradeLevel", 2);
  p.SetString("SelectedGun", "Ranger");
  p.Flush();
  Open();
  shop->OnCategoryButtonClicked("Rifle");
  for (const char* asset : {"r_ranger", "r_ranger_twin"}) {
    SCOPED_TRACE(asset);
    EXPECT_EQ(Card(asset)->upgradeLevelText->text, "Lv. 2");
    EXPECT_TRUE(Shown(Card(asset)->selected_gun.Get()));
  }
  // Level 2 adds 1 + 2 = 3 to each record's own base: 30 becomes 33 here, and the twin's 25
  // becomes 28. The level is shared, the stats are not.
  EXPECT_EQ(Card("r_ranger")->magSizeText->text, "Mag: 33");
  EXPECT_EQ(Card("r_ranger_twin")->magSizeText->text, "Mag: 28");
  EXPECT_FALSE(Shown(Card("r_falcon")->selected_gun.Get()));
}

TEST_F(GunShopUITest, ASelectionNamingNoRecordStays) {
  PreferenceStore::Main().SetString("SelectedGun", "Ghost");
  PreferenceStore::Main().Flush();
  Open();
  // Opening fills in a selection only when none is stored, as on the fresh store that got "Pea"; a
  // stored name that matches no gun is kept, and no card then carries the marker.
  EXPECT_EQ(OnDiskString("SelectedGun"), "Ghost");
  for (const char* category : {"Pistol", "Rifle", "Sniper"}) {
    shop->OnCategoryButtonClicked(category);
    for (GunItem* card : Cards()) EXPECT_FALSE(Shown(card->selected_gun.Get())) << card->owner().name;
  }
}

TEST(GunShopTextTest, CoinLineShowsTheBalanceAsStored) { EXPECT_EQ(CoinsText(-3), "Coins: -3"); }

// What each tap in the shop tells the player: a message for every outcome, the refusals included ("no enough
// gold" stays the log line of a refused upgrade).
TEST_F(GunShopUITest, EveryTapAnswersWithAMessage) {
  struct Case {
    const char* what;
    // The balances stored before the scene loads.
    int coins, gold;
    const char* card;
    const char* button;  // "Buy", "Select" or "Upgrade"
    std::string message;
    bool logsNoGold;
  };
  // The default upgrade price of 200 lies between the two gold amounts, 4 and 500, and the
  // purchase with 300 coins covers the case where balance and price are equal.
  const Case cases[] = {
      {"a purchase the coins cover", 1000, 4, "p_hornet", "Buy", "Hornet bought", false},
      {"a purchase short of coins", 200, 4, "r_falcon", "Buy", "Not enough coins: Falcon costs 1000, you have 200", false},
      {"a purchase of exactly the price", 300, 4, "p_hornet", "Buy", "Hornet bought", false},
      {"an upgrade short of gold", 1000, 4, "p_pea", "Upgrade", "Not enough gold: the upgrade costs 200, you have 4", true},
      {"an upgrade the gold covers", 1000, 500, "p_pea", "Upgrade", "Pea upgraded to Lv. 1", false},
      {"a selection", 1000, 4, "r_ranger", "Select", "Ranger equipped", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty store and fresh records. Otherwise the Hornet bought in the
    // first case would still be owned in the third, and its Buy button would not be offered.
    World::Reset();
    peek::testing::StartGameWorld();
    ForgetLoadedGunData();
    PreferenceStore::Main().Close();
    RemoveStore();
    ASSERT_TRUE(PreferenceStore::Main().Open(db.string()));
    // The balances are set before the scene loads, so that the shop opens with them.
    GameConstant::SetCashReward(c.coins);
    GameConstant::SetGoldReward(c.gold);
    std::string error;
    ASSERT_TRUE(content.LoadScene(kSceneWithMessage, &error)) << error;
    Frame();
    shop = World::Get().Find("Shop")->GetComponent<GunShopUI>();
    auto* message = World::Get().Find("Shop")->GetComponent<ShopMessage>();
    ASSERT_NE(message, nullptr);
    // The box is inactive until a tap, hence the lookup that includes inactive objects.
    SceneObject* box = World::Get().FindIncludingInactive("Shop/Message");
    EXPECT_FALSE(box->activeSelf()) << "a message before any tap";
    // The cases name only pistols and rifles, so two categories are enough here; a case for a
    // sniper would need its own branch.
    shop->OnCategoryButtonClicked(Gun(c.card).category == GunCategory::Rifle ? "Rifle" : "Pistol");
    GunItem* card = Card(c.card);
    ASSERT_NE(card, nullptr);
    Button* b = std::string(c.button) == "Buy" ? card->purchase_btn.Get()
                : std::string(c.button) == "Select" ? card->select_btn.Get() : card->upgrade_btn.Get();
    // Stricter than Shown: the parents must be active as well, as they have to be for a player to
    // press the button.
    ASSERT_TRUE(b && b->owner().activeInHierarchy()) << c.button << " is not offered";
    LogCapture log;
    b->Press();
    Frame();
    EXPECT_EQ(message->current(), c.message);
    EXPECT_TRUE(box->activeSelf()) << "the message is not on screen";
    EXPECT_EQ(World::Get().Find("Shop/Message/Label")->GetComponent<Text>()->text, c.message);
    EXPECT_EQ(log.Count("no enough gold"), c.logsNoGold ? 1 : 0);
    // It goes after its time, on the unscaled clock (the menu may be entered with the game paused).
    peek::Time::SetTimeScale(0.0f);
    // 200 frames of 1/60 second are about 3.3 seconds, past the 2 seconds set in the scene. With
    // the time scale at 0, a timer on scaled time would never run out.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FALSE(box->activeSelf()) << "the message stays";
    // The time scale is global and would otherwise stay at 0 for the next case.
    peek::Time::SetTimeScale(1.0f);
  }
}

TEST_F(GunShopUITest, TheEquippedGunOffersNoSelect) {
  Open();
  for (const char* category : {"Pistol", "Rifle"}) {
    shop->OnCategoryButtonClicked(category);
    for (GunItem* card : Cards()) {
      const bool equipped = Shown(card->selected_gun.Get());
      if (Gun(card->owner().name).isPurchased) {
        // On an owned gun exactly one of the two shows: the marker if it is equipped, SELECT if
        // not. Guns not owned are left out because they show neither. On a fresh store the Pea
        // covers the first case and r_ranger the second.
        EXPECT_NE(Shown(card->select_btn.Get()), equipped) << card->owner().name;
      }
    }
  }
  shop->OnCategoryButtonClicked("Pistol");
  EXPECT_FALSE(Shown(Card("p_pea")->select_btn.Get())) << "SELECT on the gun in use";
}

}  // namespace
