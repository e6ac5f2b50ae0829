// The time trial's best time and its ghost survive the game being killed at any moment: a child process
// sets one new best after another with a real preference file and is killed with SIGKILL after a varying
// delay. Whatever step it was in, the stored best time and the kept ghost are a pair afterwards (the new
// ones or the previous ones), and the preference file passes its integrity check.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "flow/GhostStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/prefs/PrefsTestSupport.h"
#include "tests/support/LevelProgressChild.h"
#include "tests/support/TimeTrialChild.h"

namespace peek {
namespace {

bool NextRun(int fd, int* run, int seconds) {
  pollfd ready{fd, POLLIN, 0};
  if (poll(&ready, 1, seconds * 1000) != 1) return false;
  return read(fd, run, sizeof *run) == static_cast<ssize_t>(sizeof *run);
}

TEST(TimeTrialKillTest, BestTimeAndGhostStayAPairWhenTheGameIsKilledAtAnyMoment) {
  // Delays after the first finished run, in microseconds: spread over the few milliseconds of one run's
  // writes (ghost staged, best flushed, ghost committed) and the frames between them.
  const int delaysUs[] = {0, 150, 400, 800, 1300, 2000, 3000, 4500, 6500, 9000, 12000, 16000};
  int settledStaged = 0;
  for (int delay : delaysUs) {
    SCOPED_TRACE("killed " + std::to_string(delay) + " us after a run");
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      testing::RunTrialsUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    int run = -1;
    const bool ran = NextRun(fds[0], &run, 60);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(ran) << "the child stopped running, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    testing::StoredProgress ignored;
    std::string problem;
    ASSERT_TRUE(testing::ReadStoredProgress(path, &ignored, &problem)) << problem;

    PreferenceStore& store = PreferenceStore::Main();
    ASSERT_TRUE(store.Open(path));
    GhostStore::ForgetInMemory();
    const std::string kept = GhostStore::PathFor(testing::kKillCourse);
    const std::string staged = kept.substr(0, kept.size() - 5) + ".next.json";
    if (std::filesystem::exists(staged)) ++settledStaged;
    ASSERT_TRUE(store.HasKey("bestTime")) << "a run finished, so a best time was stored";
    const float best = store.GetFloat("bestTime");
    const auto ghost = GhostStore::Load(testing::kKillCourse);
    ASSERT_TRUE(ghost) << "a best time without its ghost";
    EXPECT_EQ(ghost->runTime, best) << "the ghost belongs to another best time";
    EXPECT_FALSE(std::filesystem::exists(staged)) << "the staged ghost is settled by the load";
    store.Close();
  }
  // Not asserted (timing decides), but shown: how many kills fell between staging and committing.
  std::printf("kills that left a staged ghost: %d of %zu\n", settledStaged, std::size(delaysUs));
}

}  // namespace
}  // namespace peek
