// Analytics start-up on the local analytics service: the dependency check off the main thread with its
// answer on a later frame, the configured sequence and its single login event, the failed check, the
// duplicate instance, and the event log file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/AnalyticsInitialize.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

constexpr float kAnalyticsFrame = 1.0f / 60.0f;

// Analytics keeps its path, recorded entries and collection flag in static state that outlives a
// test, so both ends of the fixture reset it; entries left by one test would otherwise enter the
// counts of the next.
class AnalyticsTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    Analytics::SetLogPath("");
    Analytics::ResetRun(false);
  }
  void TearDown() override {
    Analytics::SetLogPath("");
    Analytics::ResetRun(false);
    World::Reset();
  }
  AnalyticsInitialize* Make(const char* name) {
    return World::Get().CreateObject(name)->AddComponent<AnalyticsInitialize>();
  }
  // Runs frames until every check started has answered.
  void Settle() {
    World::Get().Step(kAnalyticsFrame);  // first-frame hooks start the checks
    // Blocks between the two steps so that the second one finds the answer ready; without it the
    // result would depend on how fast the check's thread runs.
    Analytics::WaitForChecks();
    World::Get().Step(kAnalyticsFrame);  // the answers arrive on the main thread
  }
};

TEST_F(AnalyticsTest, TheCheckAnswersOnALaterFrameNotInsideTheStart) {
  AnalyticsInitialize* a = Make("Analytics");
  World::Get().Step(kAnalyticsFrame);
  Analytics::WaitForChecks();
  // The check has finished by now, so a false flag shows that its answer waits for a frame, not
  // that the thread is still busy.
  EXPECT_FALSE(a->analyticsInitialized) << "the continuation ran before the main thread took it";
  // UnavailableOther is what the component holds until an answer is delivered.
  EXPECT_EQ(a->dependencyStatus, Analytics::DependencyStatus::UnavailableOther);
  World::Get().Step(kAnalyticsFrame);
  EXPECT_TRUE(a->analyticsInitialized);
}

TEST_F(AnalyticsTest, ASucceededCheckEnablesCollectionSetsTwoPropertiesAndLogsOneLogin) {
  LogCapture log;
  AnalyticsInitialize* a = Make("Analytics");
  Settle();
  EXPECT_EQ(a->dependencyStatus, Analytics::DependencyStatus::Available);
  EXPECT_TRUE(a->analyticsInitialized);
  EXPECT_NE(a->app, nullptr);
  EXPECT_TRUE(Analytics::collectionEnabled());
  // Properties and events share one list in the order they were sent, so the indexes below also
  // check that both properties precede the login.
  const auto& r = Analytics::Recorded();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, "user_property");
  EXPECT_EQ(r[0].name, Analytics::kAdPersonalizationProperty);
  EXPECT_EQ(r[0].text, "true");
  EXPECT_EQ(r[1].name, Analytics::kSignUpMethodProperty);
  EXPECT_EQ(r[1].text, "Google");
  EXPECT_EQ(r[2].kind, "event");
  EXPECT_EQ(r[2].name, Analytics::kLoginEvent);
  // The log lines, in order.
  std::vector<std::string> lines;
  for (const auto& l : log.Lines()) lines.push_back(l.text);
  const std::vector<std::string> want = {"Enabling data collection.", "Set user properties.", "Logging a login event."};
  EXPECT_EQ(lines, want);
  World::Get().Step(kAnalyticsFrame);
  EXPECT_EQ(Analytics::CountEvents(Analytics::kLoginEvent), 1) << "one start, one login";
}

TEST_F(AnalyticsTest, AFailedCheckLogsOnceAndRecordsNothing) {
  // Replaces the passing run set up by the fixture with one whose check answers DisabledBySetting;
  // it has to come before Settle, whose first step starts the check.
  Analytics::ResetRun(true);
  LogCapture log;
  AnalyticsInitialize* a = Make("Analytics");
  Settle();
  // Ten more frames would expose a retry or an error repeated per frame, since the count below
  // must stay at 1.
  for (int i = 0; i < 10; ++i) World::Get().Step(kAnalyticsFrame);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "DisabledBySetting"));
  EXPECT_EQ(a->dependencyStatus, Analytics::DependencyStatus::DisabledBySetting);
  EXPECT_FALSE(a->analyticsInitialized);
  EXPECT_EQ(a->app, nullptr);
  EXPECT_FALSE(Analytics::collectionEnabled());
  EXPECT_TRUE(Analytics::Recorded().empty());
  EXPECT_FALSE(log.Contains("Logging a login event."));
}

TEST_F(AnalyticsTest, ASecondInstanceRemovesItselfAndStillSendsOneMoreLogin) {
  AnalyticsInitialize* first = Make("First");
  Settle();
  ASSERT_EQ(Analytics::CountEvents(Analytics::kLoginEvent), 1);
  Make("Second");  // the start scene loaded again
  Settle();
  World::Get().Step(kAnalyticsFrame);
  EXPECT_EQ(AnalyticsInitialize::Instance.Get(), first);
  EXPECT_EQ(World::Get().Find("Second"), nullptr);
  // The count rises from 1 to 2 because the duplicate's check still completes and logs, although
  // its object is gone and Instance keeps the first.
  EXPECT_EQ(Analytics::CountEvents(Analytics::kLoginEvent), 2);
}

TEST_F(AnalyticsTest, EventsGoToTheLogFileAndPrintBack) {
  const auto dir = std::filesystem::temp_directory_path() / ("peekshot_analytics_" + std::to_string(::getpid()));
  // The folder is removed and not created again by the test, so the rows read back below also show
  // that writing the log creates it.
  std::filesystem::remove_all(dir);
  const std::string prefs = (dir / "prefs.db").string();
  const std::string path = Analytics::LogPathBeside(prefs);
  EXPECT_EQ(std::filesystem::path(path).parent_path(), dir);
  EXPECT_EQ(Analytics::LogPathBeside(":memory:"), "");
  Analytics::SetLogPath(path);
  Analytics::ResetRun(false);
  AnalyticsInitialize* a = Make("Analytics");
  Settle();
  a->SetEvent("shop_opened");
  a->SetEventWithParam("level_end", "kills", 7);
  // Read while the run is still going: an entry has to be in the file by the time the call that
  // logged it returns.
  std::ifstream in(path);
  std::vector<nlohmann::json> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(nlohmann::json::parse(line));
  // Two user properties, the login, then the two explicit events: rows 0 to 4.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2]["name"], "login");
  EXPECT_EQ(rows[3]["name"], "shop_opened");
  EXPECT_EQ(rows[4]["name"], "level_end");
  EXPECT_EQ(rows[4]["params"]["kills"], 7) << "the first argument names the event, the second the parameter";
  EXPECT_EQ(rows[0]["session"], rows[4]["session"]);
  // A damaged sixth line must not make PrintLog fail: it is reported as skipped and stays out of
  // the total, which remains 5.
  std::ofstream(path, std::ios::app) << "not json\n";
  std::FILE* out = std::tmpfile();
  std::string error;
  ASSERT_TRUE(Analytics::PrintLog(path, out, &error)) << error;
  std::rewind(out);
  std::string printed;
  for (int ch; (ch = std::fgetc(out)) != EOF;) printed += static_cast<char>(ch);
  std::fclose(out);
  EXPECT_NE(printed.find("\"login\""), std::string::npos);
  EXPECT_NE(printed.find("unreadable line skipped"), std::string::npos);
  EXPECT_NE(printed.find("5 entries"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST_F(AnalyticsTest, ALogThatCannotBeWrittenFailsTheCheck) {
  // The log's folder is a file: nothing can be written there.
  const auto file = std::filesystem::temp_directory_path() / ("peekshot_notadir_" + std::to_string(::getpid()));
  std::ofstream(file) << "x";
  // A regular file stands where the parent folder should be, so the log cannot be created below
  // it.
  Analytics::SetLogPath((file / "analytics_events.jsonl").string());
  Analytics::ResetRun(false);
  LogCapture log;
  AnalyticsInitialize* a = Make("Analytics");
  Settle();
  EXPECT_NE(a->dependencyStatus, Analytics::DependencyStatus::Available);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_EQ(Analytics::CountEvents(Analytics::kLoginEvent), 0);
  std::filesystem::remove(file);
}

TEST_F(AnalyticsTest, EventsAreDroppedWhileCollectionIsOff) {
  AnalyticsInitialize* a = Make("Analytics");
  a->SetEvent("early");  // before the check answered
  // Counted before Settle, while collection is still off; the later event shows that the same call
  // records once the check has answered.
  EXPECT_EQ(Analytics::CountEvents("early"), 0);
  Settle();
  a->SetEvent("later");
  EXPECT_EQ(Analytics::CountEvents("later"), 1);
}

}  // namespace
