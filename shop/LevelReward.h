// What a cleared level pays: coins and gold added to the stored balances when the level-complete panel is
// shown, flushed at once, and shown on that panel. Pays at most once per level played.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class LevelReward : public peek::Component {
public:
  int coins = 250;  ///< coins per cleared level, >= 0
  int gold = 2;     ///< gold per cleared level, >= 0
  peek::Ref<peek::Text> rewardText;  ///< the panel's line that shows the pay
  bool paid = false;

  void PayOut();
  // The pay line gets its room at scene load: the frame the level is cleared writes it in place.
  void OnSceneLoaded() override;

  static void Describe(peek::TypeBuilder<LevelReward>& t) {
    t.Field("coins", &LevelReward::coins).Range(0, peek::kNoLimit)
        .Field("gold", &LevelReward::gold).Range(0, peek::kNoLimit)
        .Field("rewardText", &LevelReward::rewardText)
        .Field("paid", &LevelReward::paid)
        .Method("PayOut", &LevelReward::PayOut);
  }
};
