// A game process killed at any moment loses nothing it flushed and never leaves a damaged store.
// A child process writes rounds of keys, flushing each, and reports every completed flush through a
// pipe; the parent kills it with SIGKILL at varying points and then checks the file.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/prefs/PreferenceStore.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace peek {
namespace {

using prefs_test::RawDb;
using prefs_test::TempFolder;

constexpr int kKills = 20;
constexpr int kKeysPerRound = 25;
constexpr int kMaxRounds = 100'000;  // the child stops on its own only if it is never killed

std::string RoundKey(int run, int round, int key) {
  return "run" + std::to_string(run) + "/round" + std::to_string(round) + "/key" + std::to_string(key);
}

int RoundValue(int run, int round, int key) { return run * 1'000'000 + round * 100 + key; }

// Runs in the child; never returns.
[[noreturn]] void WriteRoundsUntilKilled(const std::string& path, int run, int reportFd) {
  PreferenceStore store;
  if (!store.Open(path)) _exit(2);
  for (int round = 0; round < kMaxRounds; ++round) {
    for (int key = 0; key < kKeysPerRound; ++key) store.SetInt(RoundKey(run, round, key), RoundValue(run, round, key));
    store.SetString("run" + std::to_string(run) + "/last", std::string(200, static_cast<char>('a' + round % 26)));
    if (!store.Flush()) _exit(3);
    // Changes that no flush will ever reach before the kill lands on a later round.
    store.SetInt("unflushed/" + std::to_string(round), round);
    if (write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) _exit(4);
  }
  _exit(0);
}

// Waits for the child's next completed flush; -1 if it died or went silent.
int NextReportedRound(int fd) {
  pollfd ready{fd, POLLIN, 0};
  if (poll(&ready, 1, 2000) != 1) return -1;
  int round = -1;
  return read(fd, &round, sizeof round) == static_cast<ssize_t>(sizeof round) ? round : -1;
}

TEST(PrefsDurability, ProcessKilledMidWriteKeepsEveryFlushedRoundAndAHealthyFile) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteRoundsUntilKilled(path, run, fds[1]);
    }
    close(fds[1]);
    // Kill after a varying number of flushes and a varying delay, so the kill lands while the child
    // sets keys, inside a flush, or between the two.
    const int flushesBeforeKill = 1 + run % 4;
    int acknowledged = -1;
    for (int i = 0; i < flushesBeforeKill; ++i) {
      const int round = NextReportedRound(fds[0]);
      if (round < 0) break;
      acknowledged = round;
    }
    if (run % 3 != 0) std::this_thread::sleep_for(std::chrono::microseconds(37 * run));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_EQ(acknowledged, flushesBeforeKill - 1) << "the child stopped early, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    PreferenceStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, &error)) << error;
    for (int round = 0; round <= acknowledged; ++round) {
      for (int key = 0; key < kKeysPerRound; ++key) {
        ASSERT_EQ(store.GetInt(RoundKey(run, round, key), -1), RoundValue(run, round, key)) << RoundKey(run, round, key);
      }
    }
    // Rounds flushed after the last report may be there too, but only whole.
    for (int round = acknowledged + 1;; ++round) {
      int present = 0;
      for (int key = 0; key < kKeysPerRound; ++key) present += store.HasKey(RoundKey(run, round, key)) ? 1 : 0;
      ASSERT_TRUE(present == 0 || present == kKeysPerRound) << "round " << round << " is partly on disk";
      if (present == 0) break;
    }
    // Earlier runs' rounds survived this run's kill.
    if (run > 0) {
      EXPECT_EQ(store.GetInt(RoundKey(run - 1, 0, 0), -1), RoundValue(run - 1, 0, 0));
    }
    store.Close();
    EXPECT_EQ(RawDb(path).IntegrityCheck(), "ok");
  }
}

}  // namespace
}  // namespace peek
