// `peekshot --analytics-events`: after a run at the menu, the log beside the
// preference store holds that start's login event, and the command prints it; a
// run's log grows by one login per start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/PeekshotCommand.h"

namespace {

int CountOf(const std::string &s, const std::string &what) {
  int n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(AnalyticsEventsCommandTest, PrintsOneLoginPerStart) {
  const auto dir = std::filesystem::temp_directory_path() / ("peekshot_events_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string prefs = "--prefs " + (dir / "prefs.db").string();
  peek::testing::CommandRun none = peek::testing::RunPeekshot("--analytics-events " + prefs);
  EXPECT_EQ(none.code, 1) << none.output;
  EXPECT_EQ(CountOf(none.output, "error:"), 1) << none.output;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    peek::testing::CommandRun game = peek::testing::RunPeekshot("--headless --scene menu --frames 30 " + prefs);
    ASSERT_EQ(game.code, 0) << game.output;
    peek::testing::CommandRun events = peek::testing::RunPeekshot("--analytics-events " + prefs);
    ASSERT_EQ(events.code, 0) << events.output;
    EXPECT_EQ(CountOf(events.output, "\"name\":\"login\""), start) << events.output;
  }
  peek::testing::CommandRun memory = peek::testing::RunPeekshot("--analytics-events --prefs :memory:");
  EXPECT_EQ(memory.code, 2);
  std::filesystem::remove_all(dir);
}

// A log that is a folder is a failure, not "0 entries"; damaged lines (a very
// deep nesting among them, which printing would follow to the bottom of the
// stack) are skipped with one line each and the rest printed.
TEST(AnalyticsEventsCommandTest, BadLogsFailOrSkipTheirDamagedLines) {
  const auto dir = std::filesystem::temp_directory_path() / ("peekshot_badlog_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  struct Case {
    const char *what;
    bool folder;
    std::string lines;
    int code;
    const char *line;
    int skipped;
    int entries;
  } cases[] = {
      {"a folder where the log belongs", true, "", 1, "is not a file", 0, 0},
      {"one line nested 200000 deep", false,
       std::string(200000, '[') + std::string(200000, ']') + "\n{\"kind\":\"event\",\"name\":\"login\"}\n", 0,
       "1 entries in", 1, 1},
      {"an object nested deep", false, std::string(50000, '{') + "\n{\"name\":\"login\",\"params\":{\"a\":1}}\n", 0,
       "1 entries in", 1, 1},
      {"a cut line and a list", false, "{\"kind\":\"ev\n[1,2]\n{\"name\":\"login\"}\n", 0, "1 entries in", 2, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto log = dir / "analytics_events.jsonl";
    if (c.folder) {
      std::filesystem::create_directories(log);
    } else {
      std::ofstream(log) << c.lines;
    }
    const peek::testing::CommandRun r =
        peek::testing::RunPeekshot("--analytics-events --prefs " + (dir / "prefs.db").string());
    EXPECT_EQ(r.code, c.code) << r.output.substr(0, 400);
    EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output.substr(0, 400);
    EXPECT_EQ(CountOf(r.output, "unreadable line skipped"), c.skipped) << r.output.substr(0, 400);
    if (c.code == 0) {
      EXPECT_EQ(CountOf(r.output, "\"name\":\"login\""), c.entries);
    } else {
      EXPECT_EQ(CountOf(r.output, "error:"), 1) << r.output;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
