// Level pay-out.
#include "shop/LevelReward.h"

#include <algorithm>
#include <climits>
#include <string>

#include "progress/GameConstant.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {
// A stored balance may be anything; the pay never wraps it round.
int AddClamped(int balance, int amount) {
  const long long sum = static_cast<long long>(balance) + std::max(amount, 0);
  return static_cast<int>(std::min<long long>(sum, INT_MAX));
}
}  // namespace

void LevelReward::PayOut() {
  if (paid) return;
  paid = true;
  const int c = std::max(coins, 0), g = std::max(gold, 0);
  GameConstant::SetCashReward(AddClamped(GameConstant::GetCashReward(), c));
  GameConstant::SetGoldReward(AddClamped(GameConstant::GetGoldReward(), g));
  peek::PreferenceStore::Main().FlushOrReport("the level reward");
  const std::string line = "+" + std::to_string(c) + " coins   +" + std::to_string(g) + " gold";
  if (peek::Text* t = rewardText.Get()) t->text = line;
  peek::Log::Info("level reward: " + line);
}
