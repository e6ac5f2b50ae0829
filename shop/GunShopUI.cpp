// The gun shop screen: opening, the category list, purchases, the selection and upgrades.
#include "shop/GunShopUI.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameConstant.h"
#include "shop/GunItem.h"
#include "shop/ShopMessage.h"

namespace Log = peek::Log;
using peek::Ref;
using peek::SceneObject;

// Drives the shop screen between the stored progress, the shared gun records and the cards.
// Opening loads ownership and levels into the records, grants the defaults and then builds the
// cards of one category. Listeners on those cards call purchase, selection and upgrade, which
// write their change to the store and rebuild the list through ShowGunsByCategory. A card is
// filled once, when made, so a change reaches the screen only by such a rebuild, which also
// refreshes player_cash for the next purchase.
std::string CoinsText(int coins) { return "Coins: " + std::to_string(coins); }


namespace {

void SetActive(SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
template <class C>
SceneObject* ObjectOf(const Ref<C>& ref) {
  C* c = ref.Get();
  return c ? &c->owner() : nullptr;
}
template <class C>
void SetText(const Ref<C>& ref, const std::string& text) {
  if (C* t = ref.Get()) t->text = text;
}

}  // namespace

// The order matters: the defaults test the loaded isPurchased flags, and the cards read the
// ownership and selection the defaults may just have written.
void GunShopUI::OnStart() {
  LoadPurchases();
  EnsureDefaultGunSelected();
  ShowGunsByCategory(currentCategory);
}

void GunShopUI::LoadPurchases() {
  for (const auto& gun : allGuns) {
    if (!gun) continue;
    gun->isPurchased = GameConstant::GetWeaponPurchase(gun->assetName) == 1;
    gun->upgradeLevel = GameConstant::GetWeaponUpgrade(gun->gunName);
    // Recomputes from the base values, so loading a shared record again does not add its
    // increments twice.
    gun->RecalculateStats();
  }
}

void GunShopUI::EnsureDefaultGunSelected() {
  // The first gun of a category in allGuns order is the one granted; if it is already owned,
  // nothing is written.
  for (GunCategory category : kGunCategories) {
    for (const auto& gun : allGuns) {
      if (!gun || gun->category != category) continue;
      if (!gun->isPurchased) {
        gun->isPurchased = true;
        GameConstant::SetWeaponPurchase(gun->assetName);
      }
      break;  // only the first gun of the category
    }
  }
  // A stored name is kept even when no record carries it any more.
  if (!GameConstant::GetWeaponSelection().empty()) return;
  // Takes the first owned gun of the whole list, whatever its category; with none owned the
  // selection stays empty.
  for (const auto& gun : allGuns) {
    if (gun && gun->isPurchased) {
      GameConstant::SetWeaponSelection(gun->gunName);
      return;
    }
  }
}

void GunShopUI::ShowGunsByCategory(int category) {
  currentCategory = category;
  player_cash = GameConstant::GetCashReward();
  SetText(currencyText, CoinsText(player_cash));

  SceneObject* parent = gunItemParent.Get();
  if (parent) {
    // The old cards leave the list at once (hidden and detached), so that this frame neither draws nor
    // hit-tests them; they are destroyed at the end of the frame.
    std::vector<peek::Transform*> old = parent->transform().children();
    // Walks a copy, since SetParent changes the parent's own child list during the loop.
    for (peek::Transform* child : old) {
      SceneObject& card = child->owner();
      card.SetActive(false);
      card.transform().SetParent(nullptr, false);
      // A rebuild often starts inside a listener of one of these cards, so its button has to
      // outlive this call.
      peek::World::Get().Destroy(&card);
    }
  }

  const std::string selection = GameConstant::GetWeaponSelection();
  int count = 0;
  for (const auto& gun : allGuns)
    if (gun && static_cast<int>(gun->category) == category) ++count;
  if (!parent || !gunItemTemplate) {
    if (count > 0) Log::Error("GunShopUI: no card container or card template; the list stays empty");
    return;
  }
  int index = 0;
  for (const auto& gun : allGuns) {
    if (!gun || static_cast<int>(gun->category) != category) continue;
    SceneObject* card = peek::Instantiate(*gunItemTemplate.prototype->root, parent);
    // Named after the record, so that a card can be found by path.
    card->name = gun->assetName;
    if (auto* rt = card->GetComponent<peek::RectTransform>()) {
      // Three cards get offsets -1, 0 and 1, which at a step of 380 is x = -380, 0 and 380; two
      // get -0.5 and 0.5.
      const float offset = static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f;
      rt->anchoredPosition = cardStep * offset;
    }
    ++index;
    GunItem* item = card->GetComponent<GunItem>();
    if (!item) {
      Log::Error("GunShopUI: the card template \"" + gunItemTemplate.path() + "\" has no GunItem");
      continue;
    }
    FillCard(*item, gun, selection);
  }
}

void GunShopUI::FillCard(GunItem& item, const std::shared_ptr<GunData>& gun, const std::string& selection) {
  SetText(item.gunNameText, gun->gunName);
  SetText(item.fireRateText, "Fire Rate: " + peek::NumberText(gun->currentFireRate));
  SetText(item.magSizeText, "Mag: " + std::to_string(gun->currentMagazineSize));
  SetText(item.costText, "Cost: " + std::to_string(gun->cost));
  if (peek::Image* icon = item.icon.Get()) icon->sprite = gun->gunIcon;

  const bool selected = gun->gunName == selection;
  // Listeners hold a Ref and a shared_ptr instead of bare pointers: each click checks that the
  // shop still resolves, and the record stays alive with the listener.
  Ref<GunShopUI> self(this);
  peek::Button* buy = item.purchase_btn.Get();
  peek::Button* select = item.select_btn.Get();
  if (gun->isPurchased) {
    SetActive(ObjectOf(item.purchase_btn), false);
    // The equipped gun offers no SELECT: its badge says it is the one in use.
    SetActive(ObjectOf(item.select_btn), !selected);
    if (peek::Text* cost = item.costText.Get())
      if (peek::Transform* area = cost->owner().transform().parent()) area->owner().SetActive(false);
    SetActive(ObjectOf(item.selected_gun), selected);
    if (select)
      select->onClick.AddListener([self, gun] {
        if (GunShopUI* shop = self.Get()) {
          shop->SelectGun(*gun);
          shop->ShowGunsByCategory(shop->currentCategory);
        }
      });
  } else {
    SetActive(ObjectOf(item.purchase_btn), true);
    SetActive(ObjectOf(item.select_btn), false);
    SetActive(ObjectOf(item.selected_gun), false);
    if (buy)
      buy->onClick.AddListener([self, gun] {
        if (GunShopUI* shop = self.Get()) shop->PurchaseGun(*gun);
      });
  }
  SetActive(ObjectOf(item.upgrade_btn), gun->isPurchased && gun->upgradeLevel < gun->maxUpgradeLevel);
  SetText(item.upgradeLevelText, "Lv. " + std::to_string(gun->upgradeLevel));
  if (peek::Button* upgrade = item.upgrade_btn.Get()) {
    // One listener must remain, or a single tap would pay for several upgrades.
    upgrade->onClick.RemoveAllListeners();
    upgrade->onClick.AddListener([self, gun] {
      if (GunShopUI* shop = self.Get()) shop->UpgradeGun(*gun);
    });
  }
}

// "Sniper" and "2" both open category 2; text that does not parse keeps the current list.
void GunShopUI::OnCategoryButtonClicked(const std::string& categoryName) {
  GunCategory category;
  if (!ParseGunCategory(categoryName, &category)) return;
  currentCategory = static_cast<int>(category);
  ShowGunsByCategory(currentCategory);
}

void GunShopUI::Tell(const std::string& text) {
  if (ShopMessage* m = GetComponent<ShopMessage>()) m->Show(text);
}

// Checks the price against player_cash as last read or spent; 500 coins against a cost of 300
// leave 200, and an exact match is enough. Ownership is not tested here: FillCard gives the buy
// listener only to cards of guns not yet owned.
void GunShopUI::PurchaseGun(GunData& gun) {
  if (player_cash < gun.cost) {
    Tell(ShopText::NotEnoughCoins(gun.gunName, gun.cost, player_cash));
    return;
  }
  player_cash -= gun.cost;
  GameConstant::SetCashReward(player_cash);
  gun.isPurchased = true;
  GameConstant::SetWeaponPurchase(gun.assetName);  // flushes the store, the coins with it
  ShowGunsByCategory(currentCategory);
  Tell(ShopText::Bought(gun.gunName));
}

void GunShopUI::SelectGun(GunData& gun) {
  GameConstant::SetWeaponSelection(gun.gunName);
  Log::Info("Selected gun: " + gun.gunName);
  ShowGunsByCategory(currentCategory);
  Tell(ShopText::Equipped(gun.gunName));
}

void GunShopUI::UpgradeGun(GunData& gun) {
  const int gold = GameConstant::GetGoldReward();
  if (gold < gun.upgradeCost || gun.upgradeLevel >= gun.maxUpgradeLevel) {
    Log::Info("no enough gold");
    // A gun at its limit gets the limit message even when gold is short too.
    Tell(gun.upgradeLevel >= gun.maxUpgradeLevel ? ShopText::AtHighestLevel(gun.gunName)
                                                 : ShopText::NotEnoughGold(gun.upgradeCost, gold));
    return;
  }
  GameConstant::SetGoldReward(gold - gun.upgradeCost);
  // Adds just the new level's share to the current stats: going from level 1 to 2 brings 0.2 shots
  // per second and 2 rounds. It must come before the store write, which takes the raised level.
  gun.ApplyUpgrade();
  GameConstant::SetWeaponUpgrade(gun.gunName, gun.upgradeLevel);  // flushes the store, the gold with it
  ShowGunsByCategory(currentCategory);
  Tell(ShopText::Upgraded(gun.gunName, gun.upgradeLevel));
}
