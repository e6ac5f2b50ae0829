// The gun shop screen: lists the guns of one category as cards, sells guns for coins, selects an owned gun,
// upgrades owned guns for gold, and keeps ownership, levels, the selection and both balances in the store.
// On first opening it loads every record's state, grants the first gun of each category and makes sure some
// owned gun is selected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Spawning.h"
#include "platform/ui/Text.h"
#include "shop/GunData.h"

class GunItem;

class GunShopUI : public peek::Component {
public:
  peek::Ref<peek::SceneObject> gunItemParent;  ///< the cards of the current list are made under it
  peek::TemplateRef gunItemTemplate;           ///< one card; carries a GunItem
  std::vector<std::shared_ptr<GunData>> allGuns;  ///< every gun of the shop, in display order
  peek::Ref<peek::Text> currencyText;
  int player_cash = 0;      ///< coin balance as last read from the store
  int currentCategory = 0;  ///< a GunCategory value
  // Layout of the list: card centres sit cardStep apart (canvas units), the row centred on gunItemParent.
  peek::Vec2 cardStep{380.0f, 0.0f};

  void OnStart() override;

  void LoadPurchases();
  void EnsureDefaultGunSelected();
  void ShowGunsByCategory(int category);
  void OnCategoryButtonClicked(const std::string& categoryName);
  void PurchaseGun(GunData& gun);
  void SelectGun(GunData& gun);
  // The upgrade button of a card.
  void UpgradeGun(GunData& gun);

  static void Describe(peek::TypeBuilder<GunShopUI>& t) {
    t.Field("gunItemParent", &GunShopUI::gunItemParent)
        .Field("gunItemTemplate", &GunShopUI::gunItemTemplate)
        .Field("allGuns", &GunShopUI::allGuns)
        .Field("currencyText", &GunShopUI::currencyText)
        .Field("player_cash", &GunShopUI::player_cash)
        .Field("currentCategory", &GunShopUI::currentCategory)
        .Field("cardStep", &GunShopUI::cardStep)
        .Method("LoadPurchases", &GunShopUI::LoadPurchases)
        .Method("EnsureDefaultGunSelected", &GunShopUI::EnsureDefaultGunSelected)
        .Method("ShowGunsByCategory", &GunShopUI::ShowGunsByCategory)
        .Method("OnCategoryButtonClicked", &GunShopUI::OnCategoryButtonClicked);
  }

private:
  // Shows what a tap did (or why it did nothing) in the screen's ShopMessage, when it has one.
  void Tell(const std::string& text);
  void FillCard(GunItem& item, const std::shared_ptr<GunData>& gun, const std::string& selection);
};

// Texts of a card and of the coin line.
std::string CoinsText(int coins);
