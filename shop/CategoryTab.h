// Marks the category button of the list on display: its image takes the active colour while the shop shows
// its category, the idle colour otherwise.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "shop/GunCategory.h"

class GunShopUI;

class CategoryTab : public peek::Component {
public:
  peek::Ref<GunShopUI> shop;
  GunCategory category = GunCategory::Pistol;
  peek::Color activeColor{0.85f, 0.6f, 0.1f, 1.0f};
  peek::Color idleColor{0.22f, 0.25f, 0.32f, 1.0f};

  void OnUpdate() override;

  static void Describe(peek::TypeBuilder<CategoryTab>& t) {
    t.Field("shop", &CategoryTab::shop)
        .Field("category", &CategoryTab::category)
        .Field("activeColor", &CategoryTab::activeColor)
        .Field("idleColor", &CategoryTab::idleColor);
  }
};
