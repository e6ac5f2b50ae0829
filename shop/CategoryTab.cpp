// The active category's button.
#include "shop/CategoryTab.h"

#include "shop/GunShopUI.h"

// Polls the shop's currentCategory on every update; without a shop or an image the colour stays
// unchanged.
void CategoryTab::OnUpdate() {
  GunShopUI* s = shop.Get();
  peek::Image* image = GetComponent<peek::Image>();
  if (!s || !image) return;
  image->color = s->currentCategory == static_cast<int>(category) ? activeColor : idleColor;
}
