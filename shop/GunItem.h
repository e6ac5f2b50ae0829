// One gun card of the shop: references to the card's elements, authored in the card template and filled in
// by the shop.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class GunItem : public peek::Component {
public:
  peek::Ref<peek::Image> icon;
  peek::Ref<peek::SceneObject> gunHolderTransform;
  peek::Ref<peek::Text> gunNameText;
  peek::Ref<peek::Text> fireRateText;
  peek::Ref<peek::Text> magSizeText;
  peek::Ref<peek::Text> costText;  ///< its parent object is the card's price area
  std::string gunMat;              ///< material name; not used by the game's code
  std::string gunTexture;          ///< picture name; not used by the game's code
  peek::Ref<peek::Image> selected_gun;  ///< the selection marker
  peek::Ref<peek::Button> purchase_btn;
  peek::Ref<peek::Button> select_btn;
  peek::Ref<peek::Button> upgrade_btn;
  peek::Ref<peek::Text> upgradeLevelText;

  static void Describe(peek::TypeBuilder<GunItem>& t) {
    t.Field("icon", &GunItem::icon)
        .Field("gunHolderTransform", &GunItem::gunHolderTransform)
        .Field("gunNameText", &GunItem::gunNameText)
        .Field("fireRateText", &GunItem::fireRateText)
        .Field("magSizeText", &GunItem::magSizeText)
        .Field("costText", &GunItem::costText)
        .Field("gunMat", &GunItem::gunMat)
        .Field("gunTexture", &GunItem::gunTexture)
        .Field("selected_gun", &GunItem::selected_gun)
        .Field("purchase_btn", &GunItem::purchase_btn)
        .Field("select_btn", &GunItem::select_btn)
        .Field("upgrade_btn", &GunItem::upgrade_btn)
        .Field("upgradeLevelText", &GunItem::upgradeLevelText);
  }
};
