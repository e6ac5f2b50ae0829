// The analytics event log when its disk fails: an append that cannot be written (here to /dev/full, a
// device that answers every write "no space left") says so in one line, keeps the entries, and writes them
// with the next append that succeeds; nothing is reported as written that is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"

namespace peek {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(AnalyticsLogFailureTest, AFullDiskLosesNoEventAndSaysSoOnce) {
  ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  const std::string file =
      (std::filesystem::temp_directory_path() / ("peekshot_full_" + std::to_string(::getpid()) + ".jsonl")).string();
  std::filesystem::remove(file);
  const std::string saved = Analytics::logPath();
  Analytics::SetLogPath("/dev/full");
  Analytics::ResetRun(false);
  Analytics::SetCollectionEnabled(true);
  {
    LogCapture log;
    Analytics::LogEvent("first_event");
    Analytics::LogEvent("second_event", "level", 3);
    EXPECT_EQ(log.Count("analytics: cannot append to /dev/full"), 1) << "said once, not per entry";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept for the next append"));
    EXPECT_EQ(Analytics::CountEvents("first_event"), 1) << "the run still counts what it recorded";
  }
  // The disk has room again: the next append writes what the failed ones kept, in order.
  Analytics::SetLogPath(file);
  {
    LogCapture log;
    Analytics::LogEvent("third_event");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  }
  const std::string text = ReadAll(file);
  EXPECT_EQ(Occurrences(text, "\"name\":\"first_event\""), 1) << text;
  EXPECT_EQ(Occurrences(text, "\"name\":\"second_event\""), 1) << text;
  EXPECT_EQ(Occurrences(text, "\"name\":\"third_event\""), 1) << text;
  EXPECT_LT(text.find("first_event"), text.find("third_event"));
  Analytics::SetCollectionEnabled(false);
  Analytics::ResetRun(false);
  Analytics::SetLogPath(saved);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace peek
