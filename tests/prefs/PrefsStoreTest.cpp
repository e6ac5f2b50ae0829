// Behaviour of the preference store as the game sees it: defaults, types, pending changes, and what
// a flush (and only a flush) puts on disk.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace peek {
namespace {

using prefs_test::RawDb;
using prefs_test::ReadBytes;
using prefs_test::TempFolder;

TEST(PrefsStore, AbsentKeysGiveTheCallersDefaultInEveryState) {
  TempFolder folder;
  PreferenceStore closed;
  PreferenceStore memory;
  ASSERT_TRUE(memory.Open(":memory:"));
  PreferenceStore file;
  ASSERT_TRUE(file.Open(folder.File("prefs.db")));
  // A key of another name must not be found by accident.
  for (PreferenceStore* store : {&closed, &memory, &file}) store->SetInt("absentish", 5);

  // Each store, the never opened one included, already holds one pending change for "absentish".
  // The expected count is therefore 1, and a read that recorded its default would raise it to 2.
  for (PreferenceStore* store : {&closed, &memory, &file}) {
    SCOPED_TRACE(store == &closed ? "closed" : store == &memory ? "memory" : "file");
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetInt("absent", -42), -42);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("absent"), "");
    EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->PendingChanges(), 1u) << "reading an absent key must not record it";
  }
}

TEST(PrefsStore, ReadingAsAnotherTypeGivesTheDefaultBeforeAndAfterReopen) {
  struct Case {
    const char* key;
    // A callable rather than a value, so that the same sequence of sets can run on the store that
    // writes the file and again on the one in memory.
    std::function<void(PreferenceStore&)> set;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // No case stores these defaults, so a converted value cannot pass for one: the int 3 read as a
  // float must give -7.5, not 3.0.
  const int kIntDefault = -7;
  const float kFloatDefault = -7.5f;
  const std::string kStringDefault = "default";
  const std::vector<Case> cases = {
      {"int", [](PreferenceStore& s) { s.SetInt("int", 3); }, 3, kFloatDefault, kStringDefault},
      {"float", [](PreferenceStore& s) { s.SetFloat("float", 3.0f); }, kIntDefault, 3.0f, kStringDefault},
      {"string", [](PreferenceStore& s) { s.SetString("string", "3"); }, kIntDefault, kFloatDefault, "3"},
      // The last set decides the type.
      {"retyped", [](PreferenceStore& s) { s.SetInt("retyped", 1); s.SetString("retyped", "now text"); },
       kIntDefault, kFloatDefault, "now text"},
      {"retyped2", [](PreferenceStore& s) { s.SetString("retyped2", "x"); s.SetFloat("retyped2", 0.5f); },
       kIntDefault, 0.5f, kStringDefault},
  };
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  {
    // The block destroys this store before the same path is opened again below, so the reopened
    // store has only the file to read from.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    for (const Case& c : cases) c.set(store);
    ASSERT_TRUE(store.Flush());
  }
  // Gets the same sets but is never flushed by the test, so its answers come from values still
  // pending, while the other store's answers come from rows loaded from disk.
  PreferenceStore written;
  written.Open(":memory:");
  for (const Case& c : cases) c.set(written);
  PreferenceStore reopened;
  ASSERT_TRUE(reopened.Open(path));

  for (PreferenceStore* store : {&written, &reopened}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + (store == &written ? " in memory" : " after reopen"));
      EXPECT_TRUE(store->HasKey(c.key));
      EXPECT_EQ(store->GetInt(c.key, kIntDefault), c.asInt);
      EXPECT_EQ(store->GetFloat(c.key, kFloatDefault), c.asFloat);
      EXPECT_EQ(store->GetString(c.key, kStringDefault), c.asString);
    }
  }
}

TEST(PrefsStore, ReadsNeverWriteToMemoryOrDisk) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("coins", 1000);
    store.SetFloat("aim", 3.5f);
    store.SetString("gun", "Rifle");
  }
  // Taken after the block above, whose end flushes the three values through the destructor.
  // ReadBytes returns an empty string for a file it cannot open, so the check for emptiness keeps
  // the later comparison from passing on two failed reads.
  const std::string before = ReadBytes(path);
  ASSERT_FALSE(before.empty());
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    for (const char* key : {"coins", "aim", "gun", "missing"}) {
      (void)store.GetInt(key, 1);
      (void)store.GetFloat(key, 1.0f);
      (void)store.GetString(key, "1");
      (void)store.HasKey(key);
    }
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_TRUE(store.Flush());
  }
  // Compared after the reading store is destroyed, so opening, a flush with nothing pending and
  // closing must all leave the bytes as they were, not just the getters.
  EXPECT_EQ(ReadBytes(path), before);
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_FALSE(store.HasKey("missing")) << "a default was written back";
}

TEST(PrefsStore, EveryTypeRoundTripsExactlyThroughTheFile) {
  const std::vector<int> ints = {INT_MIN, -1, 0, 1, INT_MAX};
  // Values that a detour through decimal text or a careless conversion would change: the sign of
  // -0.0f, the smallest denormal, both infinities and NaN. The literal 16777217.0f is one above
  // 2^24 and has no float of its own, so it is already rounded to 16777216 here.
  const std::vector<float> floats = {0.1f,    -0.0f,   1.0f / 3.0f, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                                     FLT_MAX, -FLT_MAX, std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                                     16777217.0f, 1e-30f};
  // The explicit length of 10 keeps the embedded NUL and the six characters after it; built from
  // the bare literal, the string would end after "nul". The row with quotes, semicolon and dashes
  // would break a statement that pasted values into its SQL text.
  const std::vector<std::string> strings = {"",
                                            "Rifle",
                                            "h\xC3\xA9llo w\xC3\xB6rld",
                                            "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                            "\xF0\x9F\x94\xAB\xF0\x9F\x8E\xAF",
                                            std::string("nul\0inside", 10),
                                            "quote ' and \" and ; and --",
                                            std::string(100'000, 'z')};
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    // The prefixes i, f and s keep the three lists from overwriting each other's keys, since the
    // indexes all start at 0.
    for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) store.SetString("s" + std::to_string(i), strings[i]);
    std::string error;
    ASSERT_TRUE(store.Flush(&error)) << error;
    EXPECT_EQ(store.PendingChanges(), 0u);
  }
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  // The default 12345 is in neither number list, and "?" is not among the strings, so a key that
  // was lost or stored under another type fails the comparison.
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("i" + std::to_string(i), 12345), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const float read = store.GetFloat("f" + std::to_string(i), 12345.0f);
    // NaN compares unequal even to itself, so this row only checks that a NaN comes back, not
    // which bit pattern it has.
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(read)) << "f" << i;
    } else {
      // Bits are compared because == treats -0.0f and 0.0f as equal and would miss a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i])) << "f" << i << " " << floats[i];
    }
  }
  for (std::size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(store.GetString("s" + std::to_string(i), "?"), strings[i]);
}

TEST(PrefsStore, DeletesReachTheFileOnlyWithAFlush) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  // Opens a new store on each call, so the answer comes from the file and not from the changes
  // pending in the store under test. It uses EXPECT_TRUE because ASSERT_TRUE returns without a
  // value and cannot be used in a lambda that returns bool.
  auto reopened = [&](const char* key) {
    PreferenceStore other;
    EXPECT_TRUE(other.Open(path));
    return other.HasKey(key);
  };
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "3");
  ASSERT_TRUE(store.Flush());

  store.DeleteKey("missing");
  EXPECT_EQ(store.PendingChanges(), 0u) << "deleting an absent key changes nothing";
  store.DeleteKey("b");
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.PendingChanges(), 1u);
  // The two views differ on purpose here: the store that deleted the key no longer has it, while
  // the file still does.
  EXPECT_TRUE(reopened("b")) << "delete reached the file before the flush";
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(reopened("b"));
  EXPECT_TRUE(reopened("a"));

  // Set then delete, and delete then set, before one flush.
  store.SetInt("fresh", 1);
  store.DeleteKey("fresh");
  // Key "c" is on disk and "fresh" never was. For both, the last call before the flush decides:
  // "fresh" must leave no row, and "c" must hold "back" rather than be deleted.
  store.DeleteKey("c");
  store.SetString("c", "back");
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(reopened("fresh"));
  {
    PreferenceStore other;
    ASSERT_TRUE(other.Open(path));
    EXPECT_EQ(other.GetString("c"), "back");
  }

  store.DeleteAll();
  // At this point the file holds "a" and "c", because "b" was deleted and "fresh" was never
  // written. DeleteAll therefore records two deletions, one for each remaining key.
  EXPECT_EQ(store.PendingChanges(), 2u);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_TRUE(reopened("a"));
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(reopened("a"));
  EXPECT_FALSE(reopened("c"));
  // Counts the rows directly, so a deletion that left a marker or an emptied row behind would show
  // even though HasKey reports the key as absent.
  EXPECT_EQ(RawDb(path).QueryText("SELECT count(*) FROM prefs"), "0");
}

TEST(PrefsStore, UnflushedChangesAreNotSeenByASecondStoreOnTheSameFile) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  PreferenceStore first;
  ASSERT_TRUE(first.Open(path));
  first.SetInt("CashReward", 900);
  first.SetString("SelectedGun", "Pistol");
  ASSERT_TRUE(first.Flush());
  first.SetInt("CashReward", 400);
  first.SetString("SelectedGun", "Rifle");
  first.SetInt("GoldReward", 3);
  // Two overwritten keys and one new key make three. The flush above had cleared the count, so the
  // earlier sets of the same two keys do not add to it.
  EXPECT_EQ(first.PendingChanges(), 3u);

  {
    PreferenceStore second;
    ASSERT_TRUE(second.Open(path));
    EXPECT_EQ(second.GetInt("CashReward"), 900);
    EXPECT_EQ(second.GetString("SelectedGun"), "Pistol");
    EXPECT_FALSE(second.HasKey("GoldReward"));
  }
  first.Close();  // Close flushes.
  EXPECT_FALSE(first.IsOpen());
  PreferenceStore third;
  ASSERT_TRUE(third.Open(path));
  EXPECT_EQ(third.GetInt("CashReward"), 400);
  EXPECT_EQ(third.GetString("SelectedGun"), "Rifle");
  EXPECT_EQ(third.GetInt("GoldReward"), 3);
}

TEST(PrefsStore, DestructorFlushesAnOpenStore) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  {
    // Neither Flush nor Close is called on this store; the end of the block is what must write the
    // value.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetFloat("bestTime", 41.25f);
  }
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetFloat("bestTime"), 41.25f);
}

TEST(PrefsStore, PendingChangesCountEachKeyOnceUntilAFlush) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(":memory:"));
  EXPECT_EQ(store.Path(), ":memory:");
  store.SetInt("a", 1);
  store.SetInt("a", 2);
  store.SetString("a", "3");
  // Three sets of "a" make one pending change, even though the last one also changes the type from
  // int to string.
  EXPECT_EQ(store.PendingChanges(), 1u);
  store.SetInt("b", 1);
  EXPECT_EQ(store.PendingChanges(), 2u);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.PendingChanges(), 0u);
  EXPECT_TRUE(store.Flush()) << "an empty flush succeeds";
  EXPECT_EQ(store.GetString("a"), "3");
}

TEST(PrefsStore, AClosedStoreKeepsChangesInMemoryAndOpenAppliesThemOverTheFile) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  {
    // Puts the three keys on disk when the block ends, so the changes made below while closed meet
    // existing rows.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("kept", 1);
    store.SetInt("overwritten", 1);
    store.SetInt("deleted", 1);
  }
  PreferenceStore store;
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.Path(), "");
  store.SetInt("overwritten", 2);
  store.SetInt("deleted", 2);
  // The closed store has not read the file, yet this deletion has to be remembered as a change. If
  // the set and the delete simply cancelled out, Open would bring back the 1 stored on disk.
  store.DeleteKey("deleted");
  store.SetString("new", "n");
  EXPECT_EQ(store.GetInt("overwritten"), 2);
  std::string error;
  EXPECT_FALSE(store.Flush(&error));
  EXPECT_FALSE(error.empty());
  // The three are "overwritten", "deleted" and "new". The failed flush must not drop them, since
  // Open applies them later.
  EXPECT_EQ(store.PendingChanges(), 3u);

  ASSERT_TRUE(store.Open(path, &error)) << error;
  EXPECT_EQ(store.Path(), path);
  EXPECT_EQ(store.GetInt("kept"), 1);
  EXPECT_EQ(store.GetInt("overwritten"), 2);
  EXPECT_FALSE(store.HasKey("deleted"));
  EXPECT_EQ(store.GetString("new"), "n");
  EXPECT_EQ(store.PendingChanges(), 3u) << "changes made while closed stay pending after Open";
  // Writes the three pending changes before the values are dropped from memory; the last reopening
  // below finds them in the file.
  store.Close();
  EXPECT_EQ(store.Path(), "");
  EXPECT_FALSE(store.HasKey("kept")) << "a closed store starts over from defaults";

  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("kept"), 1);
  EXPECT_EQ(store.GetInt("overwritten"), 2);
  EXPECT_FALSE(store.HasKey("deleted"));
  EXPECT_EQ(store.GetString("new"), "n");
}

TEST(PrefsStore, AFailedFlushWritesNothingAndKeepsEveryChangeForTheNextOne) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  // This row is on disk before the flush that fails, so a rollback can be checked in both
  // directions: no new key may appear, and this one may not disappear.
  store.SetInt("before", 1);
  ASSERT_TRUE(store.Flush());

  RawDb raw(path);
  // A trigger refuses one key, so the flush fails in the middle of its transaction.
  ASSERT_EQ(raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                     "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"),
            "");
  store.SetInt("a", 1);
  store.SetInt("poison", 2);
  store.SetInt("z", 3);
  store.DeleteKey("before");
  std::string error;
  EXPECT_FALSE(store.Flush(&error));
  EXPECT_NE(error.find("refused by test"), std::string::npos) << error;
  // The message has to stay on one line, even though it carries SQLite's own text.
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // Three sets and one deletion. Keys the transaction had already handled before the trigger fired
  // count as pending again, or still.
  EXPECT_EQ(store.PendingChanges(), 4u);
  EXPECT_EQ(raw.QueryText("SELECT group_concat(key) FROM prefs"), "before") << "the flush was not atomic";

  ASSERT_EQ(raw.Exec("DROP TRIGGER refuse"), "");
  // Nothing is set again before this second attempt, so the rows found below come from the changes
  // kept after the failure.
  ASSERT_TRUE(store.Flush(&error)) << error;
  EXPECT_EQ(store.PendingChanges(), 0u);
  // The inner query sorts the keys because group_concat by itself promises no order.
  EXPECT_EQ(raw.QueryText("SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"), "a,poison,z");
}

TEST(PrefsStore, AFlushBlockedByAnotherWriterKeepsItsChanges) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  RawDb other(path);
  // Takes SQLite's write lock at once, without needing a write first, and holds it until the
  // COMMIT below. The flush in between has to return with a failure.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
  store.SetString("SelectedGun", "Shotgun");
  std::string error;
  EXPECT_FALSE(store.Flush(&error));
  // Matches the wording of SQLite's own "database is locked" message, which the store has to pass
  // on.
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
  EXPECT_EQ(store.PendingChanges(), 1u);
  ASSERT_EQ(other.Exec("COMMIT"), "");
  ASSERT_TRUE(store.Flush(&error)) << error;
  // Read through the other connection, so the value has to be in the file and not just in the
  // store's memory.
  EXPECT_EQ(other.QueryText("SELECT value FROM prefs WHERE key = 'SelectedGun'"), "Shotgun");
}

}  // namespace
}  // namespace peek
