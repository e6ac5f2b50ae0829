// The pay for a cleared level: added to both stored balances, flushed at once, shown on the panel, and paid
// once however often the panel asks.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "progress/GameConstant.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "shop/LevelReward.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

class LevelRewardTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    db = std::filesystem::temp_directory_path() / ("peekshot_reward_" + std::to_string(::getpid()) + ".db");
    Remove();
    PreferenceStore::Main().Close();
    ASSERT_TRUE(PreferenceStore::Main().Open(db.string()));
    SceneObject* panel = World::Get().CreateObject("CompletePanel");
    reward = panel->AddComponent<LevelReward>();
    line = World::Get().CreateObject("Reward", panel)->AddComponent<Text>();
    reward->rewardText = line;
    reward->coins = 250;
    reward->gold = 2;
  }
  void TearDown() override {
    World::Reset();
    PreferenceStore::Main().Close();
    Remove();
  }
  void Remove() {
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + ext);
  }
  int OnDisk(const std::string& key) const {
    PreferenceStore other;
    other.Open(db.string());
    return other.GetInt(key, -999);
  }
  std::filesystem::path db;
  LevelReward* reward = nullptr;
  Text* line = nullptr;
};

TEST_F(LevelRewardTest, PaysBothBalancesOnceAndFlushes) {
  struct Case {
    int cash, gold;          // stored before (INT_MIN: absent)
    int cashAfter, goldAfter;
  };
  const Case cases[] = {
      {INT_MIN, INT_MIN, 1250, 6},    // a fresh store starts from the defaults 1000 and 4
      {0, 0, 250, 2},
      {-100, -1, 150, 1},             // stored values are taken as they are
      {INT_MAX - 10, INT_MAX, INT_MAX, INT_MAX},  // never wraps round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    PreferenceStore& p = PreferenceStore::Main();
    p.DeleteAll();
    if (c.cash != INT_MIN) p.SetInt("CashReward", c.cash);
    if (c.gold != INT_MIN) p.SetInt("GoldReward", c.gold);
    p.Flush();
    reward->paid = false;
    reward->PayOut();
    reward->PayOut();
    EXPECT_EQ(OnDisk("CashReward"), c.cashAfter);
    EXPECT_EQ(OnDisk("GoldReward"), c.goldAfter);
    EXPECT_EQ(line->text, "+250 coins   +2 gold");
  }
}

TEST_F(LevelRewardTest, NegativeAmountsPayNothing) {
  reward->coins = -500;
  reward->gold = -3;
  reward->PayOut();
  EXPECT_EQ(OnDisk("CashReward"), 1000);
  EXPECT_EQ(OnDisk("GoldReward"), 4);
  EXPECT_EQ(line->text, "+0 coins   +0 gold");
}

}  // namespace
