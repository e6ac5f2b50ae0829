// The preference store against its file: where it may be created, what it refuses to open, and that
// it never destroys what it finds there, whether damaged, foreign, or written by another build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace peek {
namespace {

using prefs_test::RawDb;
using prefs_test::ReadBytes;
using prefs_test::TempFolder;
using prefs_test::WriteBytes;

// After a refused Open the game must still run on the store, in memory.
void ExpectUsableInMemory(PreferenceStore& store) {
  // A refused store must not look open: it reports no path, yet reads and writes keep working.
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.Path(), "");
  store.SetInt("CashReward", 750);
  store.SetString("SelectedGun", "Rifle");
  EXPECT_EQ(store.GetInt("CashReward", 1000), 750);
  EXPECT_EQ(store.GetString("SelectedGun"), "Rifle");
  std::string error;
  // There is no file to write to, so Flush has to fail and say why.
  EXPECT_FALSE(store.Flush(&error));
  EXPECT_FALSE(error.empty());
  // The failed flush keeps both changes pending. The count of 2 needs a store that had no changes
  // before this call.
  EXPECT_EQ(store.PendingChanges(), 2u);
}

// The message has to fit on one line and contain the path. With an empty path there is nothing to
// look for, so that part is skipped.
void ExpectOneLineNaming(const std::string& error, const std::string& path) {
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  if (!path.empty()) {
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST(PrefsFile, HostileKeysRoundTripAndLeaveTheTableWhole) {
  // The explicit length of 9 keeps the zero byte and the text after it; built from the bare
  // literal, the string would stop at "nul" and equal the next key.
  const std::vector<std::string> keys = {
      "x'); DROP TABLE prefs;--",
      "'; DELETE FROM prefs; SELECT '",
      "\"quoted\"",
      "semi;colon",
      "",
      " ",
      "%_*?[]",
      "new\nline\ttab",
      std::string("nul\0after", 9),
      std::string("nul", 3),  // must stay distinct from the key above
      "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xE9\x8D\xB5 \xF0\x9F\x94\x91",
      "\xFF\xFE not utf-8",
      std::string(10'000, 'k'),
  };
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      store.SetString(keys[i], keys[i]);  // hostile values too
      // A second row per key, of another type, checks that adding a suffix to a hostile key still
      // gives a separate key.
      store.SetInt(keys[i] + "#", static_cast<int>(i));
    }
    std::string error;
    ASSERT_TRUE(store.Flush(&error)) << error;
  }
  // A second store reads everything back from the file, so values held in the first one's memory
  // cannot hide a loss.
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(store.GetString(keys[i], "absent"), keys[i]);
    EXPECT_EQ(store.GetInt(keys[i] + "#", -1), static_cast<int>(i));
  }
  store.Close();
  RawDb raw(path);
  // 13 keys with two rows each make 26. Keys cut at the zero byte would merge and lower the count.
  EXPECT_EQ(raw.QueryText("SELECT count(*) FROM prefs"), std::to_string(2 * keys.size()));
  // sqlite_master has a row for each table and index, including the automatic index of a unique
  // key, so 1 means the prefs table and nothing beside it.
  EXPECT_EQ(raw.QueryText("SELECT count(*) FROM sqlite_master"), "1");
}

TEST(PrefsFile, OpenCreatesMissingParentFolders) {
  TempFolder folder;
  const std::string path = folder.File("a/b/c/prefs.db");
  PreferenceStore store;
  std::string error;
  ASSERT_TRUE(store.Open(path, &error)) << error;
  store.SetInt("LevelSelection", 2);
  ASSERT_TRUE(store.Flush());
  store.Close();
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  // The same object is opened again after Close, so the value has to come from the file.
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("LevelSelection"), 2);
}

// The failing paths cover a file where a folder is needed, a folder where a file is needed, and no
// path at all.
TEST(PrefsFile, OpenFailsWithOneLineAndTheStoreRunsInMemory) {
  TempFolder folder;
  WriteBytes(folder.File("plainfile"), "not a folder");
  std::filesystem::create_directory(folder.File("folder"));
  struct Case {
    const char* name;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"parent is a regular file", folder.File("plainfile/prefs.db")},
      {"grandparent is a regular file", folder.File("plainfile/sub/prefs.db")},
      {"path is a folder", folder.File("folder")},
      {"empty path", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreferenceStore store;
    std::string error;
    EXPECT_FALSE(store.Open(c.path, &error));
    ExpectOneLineNaming(error, c.path);
    ExpectUsableInMemory(store);
    // By now the store holds unflushed values in memory, so this also tries a repeated Open after
    // a refusal.
    EXPECT_FALSE(store.Open(c.path)) << "no error pointer must be fine too";
  }
  // Two of the rows tried to go through this file as if it were a folder; it must keep its
  // content.
  EXPECT_EQ(ReadBytes(folder.File("plainfile")), "not a folder");
}

// A store file with enough rows to span several pages, closed so that everything is in the main file.
std::string MakeStoreFile(const std::string& path) {
  PreferenceStore store;
  EXPECT_TRUE(store.Open(path));
  // 400 values of 40 bytes are 16,000 bytes, and the keys add about 2,300, which is more than four
  // pages of 4096.
  for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
  store.Close();
  return ReadBytes(path);
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  // SQLite stores header numbers with the high byte first. Without the cast to unsigned char, a
  // byte of 0x80 or more could be sign-extended and overwrite the bits already collected.
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// Damage that loading every row does not touch: the list of free pages. Writing into such a file could
// spread the damage into pages that hold progress.
std::string StoreWithDamagedFreeList(const std::string& path) {
  {
    PreferenceStore store;
    EXPECT_TRUE(store.Open(path));
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'f'));
    // The rows must reach the file before they are deleted, or no pages would exist there to be
    // freed.
    EXPECT_TRUE(store.Flush());
    // Removing 300 of the 400 rows empties whole pages, which go onto the free list. The store is
    // destroyed at the end of this block, before the file is read.
    for (int i = 0; i < 300; ++i) store.DeleteKey("key" + std::to_string(i));
  }
  std::string bytes = ReadBytes(path);
  // The page size is a two-byte field at offset 16. Four bytes are read and the lower two shifted
  // out: 10 00 xx xx gives 0x1000 = 4096.
  const std::uint32_t pageSize = BigEndian32(bytes, 16) >> 16;
  const std::uint32_t firstTrunk = BigEndian32(bytes, 32);  // first page of the free list
  // Zero would mean that there are no free pages, and page 1 holds the file header. Either would
  // make the offset below wrong.
  EXPECT_GT(firstTrunk, 1u);
  // Pages are numbered from 1, hence the minus one: page 5 starts at 4 * 4096 = 16384. The first
  // four bytes of a trunk page link to the next one and the count follows, high byte first, so
  // 0x7f here makes it over two billion.
  bytes[(firstTrunk - 1) * pageSize + 4] = '\x7f';      // its count of leaf pages, now far too big
  return bytes;
}

TEST(PrefsFile, ADamagedFileIsRefusedAndLeftByteForByte) {
  TempFolder folder;
  // A fixed seed gives the same garbage on every run, so a failure can be repeated.
  std::mt19937 random(1234);
  auto garbage = [&](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
  };
  const std::string healthy = MakeStoreFile(folder.File("healthy.db"));
  // The damage below works in steps of 4096 bytes from the second page on, so the file must have
  // several pages to ruin.
  ASSERT_GT(healthy.size(), 4u * 4096u);
  std::string scrambledPages = healthy;
  const std::string noise = garbage(healthy.size() - 4096);
  scrambledPages.replace(4096, noise.size(), noise);  // keep the header page, ruin the rest
  std::string scrambledTree = healthy;
  // The first byte of a b-tree page is its type, and 0x42 is not a valid one. Starting at page
  // index 1 leaves the header page whole, so the file still looks like a database at first.
  for (std::size_t page = 1; page * 4096 < scrambledTree.size(); ++page) scrambledTree[page * 4096] = '\x42';

  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"random bytes", garbage(8192)},
      {"text file", "CashReward=1000\nGoldReward=4\n"},
      {"database header then garbage", std::string("SQLite format 3\0", 16) + garbage(4080)},
      {"pages overwritten", scrambledPages},
      {"page types overwritten", scrambledTree},
      {"free-page list damaged", StoreWithDamagedFreeList(folder.File("freelist.db"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("damaged.db");
    WriteBytes(path, c.bytes);
    PreferenceStore store;
    std::string error;
    EXPECT_FALSE(store.Open(path, &error));
    ExpectOneLineNaming(error, path);
    ExpectUsableInMemory(store);
    // Closed before the comparison, so that anything written on closing would be noticed too.
    store.Close();
    // Compared with == inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(ReadBytes(path) == c.bytes) << "the file was changed";
    // A log file left beside the database would be a trace of writing even when the main file is
    // unchanged.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  }
}

TEST(PrefsFile, AForeignDatabaseIsRefusedAndLeftByteForByte) {
  struct Case {
    const char* name;
    const char* schema;
  };
  // The rows come closer to the real layout step by step: no prefs table, one with the wrong
  // columns, then one with the right columns but nothing to stop two rows from sharing a key.
  const std::vector<Case> cases = {
      {"another program's tables", "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);"},
      {"prefs with other columns", "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES('a', 1);"},
      {"prefs without a unique key", "CREATE TABLE prefs(key TEXT, type INTEGER, value); INSERT INTO prefs VALUES('a', 0, 1);"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".db");
    {
      // The raw connection closes at the end of this block, so the bytes read next are the
      // finished file.
      RawDb raw(path);
      ASSERT_EQ(raw.Exec(c.schema), "");
    }
    const std::string before = ReadBytes(path);
    PreferenceStore store;
    std::string error;
    EXPECT_FALSE(store.Open(path, &error));
    ExpectOneLineNaming(error, path);
    EXPECT_NE(error.find("prefs"), std::string::npos) << error;
    ExpectUsableInMemory(store);
    store.Close();
    EXPECT_TRUE(ReadBytes(path) == before) << "the file was changed";
  }
}

TEST(PrefsFile, AnEmptyFileBecomesANewStore) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  // SQLite treats a file of zero bytes as an empty database, so it is not damage and must not be
  // refused.
  WriteBytes(path, "");
  PreferenceStore store;
  std::string error;
  ASSERT_TRUE(store.Open(path, &error)) << error;
  store.SetInt("UnLockLevel", 1);
  ASSERT_TRUE(store.Flush(&error)) << error;
  store.Close();
  // Write-ahead logging is recorded in the file itself, which is why a separate connection can see
  // the mode.
  EXPECT_EQ(RawDb(path).QueryText("PRAGMA journal_mode"), "wal");
}

TEST(PrefsFile, RowsThisBuildCannotReadAreIgnoredAndKept) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    // There is no Flush: the value has to be written when the store is destroyed at the end of
    // this block.
    store.SetInt("good", 5);
  }
  // Each row breaks one expectation: an unknown type number, a value stored as the wrong kind, or
  // one out of range. For example, hugeint is 2^40, too big for a 32-bit int, and 1e300 is far
  // above the largest float.
  const char* kForeignRows =
      "INSERT INTO prefs VALUES('future', 9, x'00ff');"
      "INSERT INTO prefs VALUES('negative', -1, 1);"
      "INSERT INTO prefs VALUES('textint', 0, 'five');"
      "INSERT INTO prefs VALUES('hugeint', 0, 1099511627776);"
      "INSERT INTO prefs VALUES('blobstring', 2, x'6869');"
      "INSERT INTO prefs VALUES('hugefloat', 1, 1e300);"
      "INSERT INTO prefs VALUES('texttype', 'int', 1);";
  ASSERT_EQ(RawDb(path).Exec(kForeignRows), "");

  PreferenceStore store;
  std::string error;
  ASSERT_TRUE(store.Open(path, &error)) << error;
  EXPECT_EQ(store.GetInt("good"), 5);
  for (const char* key : {"future", "negative", "textint", "hugeint", "blobstring", "hugefloat", "texttype"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  store.SetInt("other", 1);
  // DeleteAll comes after `other` is set, so both `good` and `other` must go, while the rows the
  // store could not read stay.
  store.DeleteAll();
  // Deleting an unreadable row by name must not remove it either, since the store does not count
  // it as one of its keys.
  store.DeleteKey("future");
  ASSERT_TRUE(store.Flush(&error)) << error;
  store.Close();
  // The inner query sorts the keys first, so the joined text has a fixed order to compare. All
  // seven foreign rows are listed, and the store's own two are gone.
  EXPECT_EQ(RawDb(path).QueryText("SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"),
            "blobstring,future,hugefloat,hugeint,negative,textint,texttype");
}

}  // namespace
}  // namespace peek
