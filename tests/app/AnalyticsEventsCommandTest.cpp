// `peekshot --analytics-events`: after a run at the menu, the log beside the preference store holds that
// start's login event, and the command prints it; a run's log grows by one login per start.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct EventsCommandRun {
  int code = -1;
  std::string output;
};

EventsCommandRun Peekshot(const std::string& args) {
  const std::string cmd = std::string(PEEKSHOT_BINARY) + " " + args + " 2>&1";
  EventsCommandRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

int CountOf(const std::string& s, const std::string& what) {
  int n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(AnalyticsEventsCommandTest, PrintsOneLoginPerStart) {
  const auto dir = std::filesystem::temp_directory_path() / ("peekshot_events_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string prefs = "--prefs " + (dir / "prefs.db").string();
  EventsCommandRun none = Peekshot("--analytics-events " + prefs);
  EXPECT_EQ(none.code, 1) << none.output;
  EXPECT_EQ(CountOf(none.output, "error:"), 1) << none.output;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    EventsCommandRun game = Peekshot("--headless --scene menu --frames 30 " + prefs);
    ASSERT_EQ(game.code, 0) << game.output;
    EventsCommandRun events = Peekshot("--analytics-events " + prefs);
    ASSERT_EQ(events.code, 0) << events.output;
    EXPECT_EQ(CountOf(events.output, "\"name\":\"login\""), start) << events.output;
  }
  EventsCommandRun memory = Peekshot("--analytics-events --prefs :memory:");
  EXPECT_EQ(memory.code, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
