// Registers the gun shop's record and component types.
#include "game_types.h"
#include "shop/CategoryTab.h"
#include "shop/GoldBalanceText.h"
#include "shop/GunData.h"
#include "shop/GunItem.h"
#include "shop/GunShopUI.h"
#include "shop/LevelReward.h"
#include "shop/ShopLoadout.h"
#include "shop/ShopMessage.h"
#include "shop/ShopScreen.h"

// Adds the shop's types to the platform's type registry, each under a string equal to its C++
// class name. GunData goes in as a record, while the other eight are registered as components that
// scene objects can carry.
void RegisterShopTypes() {
  peek::RegisterRecord<GunData>("GunData");
  peek::RegisterComponent<GunItem>("GunItem");
  peek::RegisterComponent<GunShopUI>("GunShopUI");
  peek::RegisterComponent<ShopScreen>("ShopScreen");
  peek::RegisterComponent<GoldBalanceText>("GoldBalanceText");
  peek::RegisterComponent<LevelReward>("LevelReward");
  peek::RegisterComponent<CategoryTab>("CategoryTab");
  peek::RegisterComponent<ShopLoadout>("ShopLoadout");
  peek::RegisterComponent<ShopMessage>("ShopMessage");
}
