// Level progress survives the game being killed: a child process plays "Sablo 1" to completion with a real
// preference file, presses Next, and is killed with SIGKILL the moment the press returns. The unlock value
// and the selection it stored are on disk, in a file that passes its integrity check, both after an unlock
// and after the reset at the end of the mode.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/prefs/PreferenceStore.h"
#include "tests/prefs/PrefsTestSupport.h"
#include "tests/support/LevelProgressChild.h"

namespace peek {
namespace {

// Waits up to `seconds` for the child's next report; false when it died or went silent.
bool NextReport(int fd, testing::StoredProgress* out, int seconds) {
  pollfd ready{fd, POLLIN, 0};
  if (poll(&ready, 1, seconds * 1000) != 1) return false;
  return read(fd, out, sizeof *out) == static_cast<ssize_t>(sizeof *out);
}

// The number of levels of mode 0 of the shipped "Sablo 1" scene.
int ShippedLevels() {
  std::ifstream in(std::string(PEEKSHOT_SOURCE_DIR) + "/content/scenes/sablo1.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (!scene.is_object()) return 0;
  for (const nlohmann::json& o : scene["objects"])
    if (o.value("name", "") == "Mode 0") return static_cast<int>(o.value("children", nlohmann::json::array()).size());
  return 0;
}

TEST(ProgressKillTest, ProgressStoredByNextIsOnDiskWhenTheGameIsKilledRightAfter) {
  const int levels = ShippedLevels();
  ASSERT_GT(levels, 1);
  struct Case {
    const char* name;
    int startLevel;  ///< stored unlock and selection before the child starts; -1: a fresh file
    testing::StoredProgress want;
  } cases[] = {
      {"after the first unlock", -1, {1, 1}},
      {"after the reset at the mode's last level", levels - 1, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    if (c.startLevel >= 0) {
      PreferenceStore seed;
      ASSERT_TRUE(seed.Open(path));
      seed.SetInt("0UnLockLevel", c.startLevel);
      seed.SetInt("LevelSelection", c.startLevel);
      seed.Close();
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      testing::PlayLevelsUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    testing::StoredProgress reported;
    const bool pressed = NextReport(fds[0], &reported, 60);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(pressed) << "the child stopped playing, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(reported.unlock, c.want.unlock);
    EXPECT_EQ(reported.selection, c.want.selection);

    testing::StoredProgress stored;
    std::string problem;
    ASSERT_TRUE(testing::ReadStoredProgress(path, &stored, &problem)) << problem;
    EXPECT_EQ(stored.unlock, c.want.unlock) << "the unlock was lost";
    EXPECT_EQ(stored.selection, c.want.selection) << "the selection was lost";
  }
}

}  // namespace
}  // namespace peek
