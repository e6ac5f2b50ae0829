// Level pay-out.
#include "shop/LevelReward.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "progress/GameConstant.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {
// Pays out a cleared level: negative amounts count as zero, the rest is added to the stored
// balances up to INT_MAX and flushed, and the same line is then shown and logged.
constexpr std::size_t kLineRoom = 64;  // "+<int> coins   +<int> gold" with room to spare

// A stored balance may be anything; the pay never wraps it round.
int AddClamped(int balance, int amount) {
  // Summed in 64 bits so that the cap can work: 2147483600 plus 250 would overflow an int, and is
  // held at 2147483647.
  const long long sum = static_cast<long long>(balance) + std::max(amount, 0);
  return static_cast<int>(std::min<long long>(sum, INT_MAX));
}
}  // namespace

void LevelReward::PayOut() {
  if (paid) return;
  // Set before the balances change, so a repeated call adds nothing.
  paid = true;
  const int c = std::max(coins, 0), g = std::max(gold, 0);
  GameConstant::SetCashReward(AddClamped(GameConstant::GetCashReward(), c));
  GameConstant::SetGoldReward(AddClamped(GameConstant::GetGoldReward(), g));
  peek::PreferenceStore::Main().FlushOrReport("the level reward");
  char line[kLineRoom];
  std::snprintf(line, sizeof line, "+%d coins   +%d gold", c, g);
  if (peek::Text* t = rewardText.Get()) t->text.assign(line);
  char report[kLineRoom + 16];
  std::snprintf(report, sizeof report, "level reward: %s", line);
  peek::Log::Info(report);
}

void LevelReward::OnSceneLoaded() {
  if (peek::Text* t = rewardText.Get()) t->text.reserve(kLineRoom);
}
