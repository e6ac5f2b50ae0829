// The game in a window when its display goes away: an Xvfb server is started, the game opens its window
// there, and the server is killed under it. The game ends within seconds, with one line, its exit code
// saying the run did not end as asked, and a preference file that is whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/prefs/PrefsTestSupport.h"
#include "tests/support/LevelProgressChild.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& output, const char* display) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  dup2(fd, 2);
  if (display) setenv("DISPLAY", display, 1);
  unsetenv("WAYLAND_DISPLAY");
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Waits until `pid` ends or `seconds` pass; true with *status when it ended.
bool WaitFor(pid_t pid, int* status, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(DisplayLossTest, TheGameEndsWithOneLineWhenItsDisplayGoesAway) {
  const std::string xvfb = "/usr/bin/Xvfb";
  if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "no Xvfb (tools/install-deps.sh installs it)";
  peek::prefs_test::TempFolder folder;
  const int number = 200 + static_cast<int>(::getpid() % 700);
  const std::string display = ":" + std::to_string(number);
  const pid_t server = Spawn({xvfb, display, "-screen", "0", "640x480x24", "-nolisten", "tcp"},
                             folder.File("xvfb.log"), nullptr);
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(socket)) << ReadText(folder.File("xvfb.log"));

  const std::string prefs = folder.File("prefs.db");
  const std::string log = folder.File("game.log");
  const pid_t game = Spawn({PEEKSHOT_BINARY, "--prefs", prefs, "--scene", "menu", "--width", "320", "--height", "180"},
                           log, display.c_str());
  // The window is up and frames run once the analytics start-up has logged in (a frame after the start).
  bool running = false;
  for (int i = 0; i < 600 && !running; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running = ReadText(log).find("Logging a login event.") != std::string::npos;
  }
  kill(server, SIGKILL);
  int serverStatus = 0;
  waitpid(server, &serverStatus, 0);
  int status = 0;
  const bool ended = WaitFor(game, &status, 20.0);
  if (!ended) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
  }
  const std::string out = ReadText(log);
  ASSERT_TRUE(running) << out;
  ASSERT_TRUE(ended) << "the game kept running without its display\n" << out;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << status << "\n" << out;
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_EQ(Count(out, "display: the connection to the display was lost"), 1) << out;
  EXPECT_EQ(Count(out, "XIO"), 0) << "the X library's own lines\n" << out;
  peek::testing::StoredProgress stored;
  std::string problem;
  EXPECT_TRUE(peek::testing::ReadStoredProgress(prefs, &stored, &problem)) << problem;
}

}  // namespace
