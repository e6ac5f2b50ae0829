// Every store write of the game that fails is handled one way: one error line saying what was not saved,
// and the change kept for the next flush, which writes it. Here the store cannot write because it is
// closed (as after an Open that failed); it is then opened on a file and flushed once more.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "progress/GameConstant.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace peek {
namespace {

TEST(StoreWriteFailureTest, AFailedWriteSaysWhatWasNotSavedAndKeepsItForTheNextFlush) {
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* key;
    const char* line;
  } cases[] = {
      {"gun selection", [] { GameConstant::SetWeaponSelection("Ranger"); }, "SelectedGun",
       "preferences: the gun selection not saved"},
      {"purchase", [] { GameConstant::SetWeaponPurchase("rifle_ranger"); }, "rifle_rangerWeapon_purchased",
       "preferences: the purchase of rifle_ranger not saved"},
      {"upgrade", [] { GameConstant::SetWeaponUpgrade("Ranger", 2); }, "Ranger_upgradeLevel",
       "preferences: the upgrade of Ranger not saved"},
      {"a purchase's coins go with it",
       [] {
         GameConstant::SetCashReward(700);
         GameConstant::SetWeaponPurchase("pistol_p1");
       },
       "CashReward", "preferences: the purchase of pistol_p1 not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs_test::TempFolder folder;
    PreferenceStore& store = PreferenceStore::Main();
    store.Close();  // writes now stay in memory and every flush fails
    {
      LogCapture log;
      c.write();
      ASSERT_EQ(log.CountLevel(LogLevel::Error), 1) << "one line";
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
      EXPECT_TRUE(log.Contains(LogLevel::Error, "kept for the next flush"));
    }
    EXPECT_TRUE(store.IsPending(c.key)) << "the change is kept";
    const std::string path = folder.File("prefs.db");
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(store.FlushOrReport("the test's flush"));
    store.Close();
    PreferenceStore other;
    ASSERT_TRUE(other.Open(path));
    EXPECT_TRUE(other.HasKey(c.key)) << "the next flush wrote it";
    other.Close();
  }
}

}  // namespace
}  // namespace peek
