// Stored settings outside their ranges (a damaged or hand-edited store): each reads as its default with
// one warning line naming the key, and the camera never takes an inverted, frozen or NaN aiming speed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "progress/GameSettings.h"

namespace {

using peek::LogCapture;
using peek::LogLevel;
using peek::PreferenceStore;

// Runs each test on a new in-memory database, so nothing reaches the disk. Closing first drops
// whatever the shared store still held, since a closed store starts over from its defaults.
class StoredSettingRangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    PreferenceStore::Main().Close();
    ASSERT_TRUE(PreferenceStore::Main().Open(":memory:"));
  }
  void TearDown() override { PreferenceStore::Main().Close(); }
};

TEST_F(StoredSettingRangeTest, AnAimingSpeedOutOfRangeReadsAsTheFallbackWithOneLine) {
  // Differs from every stored value in the table, so a result of 60 can only be the fallback. It
  // also appears in the expected warning text.
  constexpr float kFallback = 60.0f;
  // Both limits, 10 and 150, are valid, while 9.5 and 150.5 lie just outside. NaN needs its own
  // row because each ordered comparison with it is false: a check written as "below 10 or above
  // 150" would let it through.
  struct Case {
    float stored;
    float want;
    bool warned;
  } cases[] = {
      {25.0f, 25.0f, false},
      {GameSettings::kMinAimingSpeed, GameSettings::kMinAimingSpeed, false},
      {GameSettings::kMaxAimingSpeed, GameSettings::kMaxAimingSpeed, false},
      {-30.0f, kFallback, true},
      {0.0f, kFallback, true},
      {9.5f, kFallback, true},
      {150.5f, kFallback, true},
      {1e30f, kFallback, true},
      {std::numeric_limits<float>::infinity(), kFallback, true},
      {-std::numeric_limits<float>::infinity(), kFallback, true},
      {std::numeric_limits<float>::quiet_NaN(), kFallback, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PreferenceStore::Main().SetFloat(GameSettings::kAimingSpeed, c.stored);
    // Created after the set, so it holds only the lines caused by the read. Eight bad values
    // follow one another under the same key and each must warn, so a warning given for one value
    // may not silence the next.
    LogCapture log;
    const float got = GameSettings::AimingSpeed(kFallback);
    EXPECT_FLOAT_EQ(got, c.want);
    EXPECT_TRUE(std::isfinite(got));
    if (c.warned) {
      // Counts all captured lines, not just the matching ones, so a second message of another kind
      // would fail as well.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs: stored \"aimingSpeed\""));
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "is outside 10..150; using the default 60"));
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
  // The last row left NaN stored, so the key has to be deleted before the case of no stored value
  // can be tested.
  PreferenceStore::Main().DeleteKey(GameSettings::kAimingSpeed);
  EXPECT_FLOAT_EQ(GameSettings::AimingSpeed(kFallback), kFallback) << "nothing stored: the fallback, silently";
}

TEST_F(StoredSettingRangeTest, ChoicesOutOfRangeReadAsTheirDefaults) {
  struct Case {
    const char* key;
    int stored;
    int (*read)();
    int want;
  } cases[] = {
      {GameSettings::kAimAssistStrength, 3, GameSettings::AimAssistStrength, 3},
      {GameSettings::kAimAssistStrength, -1, GameSettings::AimAssistStrength, GameSettings::kDefaultAimAssist},
      {GameSettings::kAimAssistStrength, 4, GameSettings::AimAssistStrength, GameSettings::kDefaultAimAssist},
      {GameSettings::kPeekMode, 1, GameSettings::PeekMode, 1},
      {GameSettings::kPeekMode, 7, GameSettings::PeekMode, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    PreferenceStore::Main().SetInt(c.key, c.stored);
    LogCapture log;
    EXPECT_EQ(c.read(), c.want);
    // A row is out of range when the value wanted differs from the one stored: a peek mode of 7
    // reads as 0 and expects one line, while 1 reads as 1 and expects none. A new row outside the
    // range must therefore not expect its own stored value.
    const bool outside = c.want != c.stored;
    EXPECT_EQ(log.Count(std::string("prefs: stored \"") + c.key + "\""), outside ? 1 : 0);
    // The second read happens under the same capture, so the count covers both reads and must stay
    // at 1 for a bad value. The value returned must still be the default, even when no line is
    // logged.
    EXPECT_EQ(c.read(), c.want);
    EXPECT_EQ(log.Count(std::string("prefs: stored \"") + c.key + "\""), outside ? 1 : 0) << "once, not per read";
  }
}

}  // namespace
