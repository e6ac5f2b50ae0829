// The gold line of the shop.
#include "shop/GoldBalanceText.h"

#include "progress/GameConstant.h"

void GoldBalanceText::Refresh() {
  peek::Text* t = label.Get();
  if (!t) return;
  const int gold = GameConstant::GetGoldReward();
  // Only a changed balance builds a new string.
  if (gold == shown_ && !t->text.empty()) return;
  shown_ = gold;
  t->text = "Gold: " + std::to_string(gold);
}
