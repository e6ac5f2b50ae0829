// Stress run of progress durability (an opt-in tool, not part of the test suite): a child process plays
// "Sablo 1" level after level on one preference file and is killed with SIGKILL at random moments
// (mid-level, inside the flush after Next, during the scene load), again and again on the same file. After
// each kill the file must pass its integrity check and hold the progress the child last reported writing,
// or the write after it (the kill landed between the flush and the report); anything older is a loss.
//
//   ./build/release/bench/progress_kill_stress [--kills 200] [--seed 1] [--max-ms 1500]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/support/LevelProgressChild.h"

namespace {
using peek::testing::StoredProgress;

bool Same(const StoredProgress& a, const StoredProgress& b) { return a.unlock == b.unlock && a.selection == b.selection; }

// What the next press of Next stores after `p`, in a mode of `levels` levels.
StoredProgress After(const StoredProgress& p, int levels) {
  const int u = p.unlock < 0 ? 0 : p.unlock;
  return u < levels - 1 ? StoredProgress{u + 1, u + 1, levels} : StoredProgress{0, 0, levels};
}
}  // namespace

int main(int argc, char** argv) {
  int kills = 200, maxMs = 1500;
  unsigned seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const long v = std::strtol(argv[i + 1], nullptr, 10);
    if (key == "--kills" && v > 0 && v <= 100000) kills = static_cast<int>(v);
    else if (key == "--seed" && v >= 0) seed = static_cast<unsigned>(v);
    else if (key == "--max-ms" && v > 0 && v <= 60000) maxMs = static_cast<int>(v);
    else {
      std::fprintf(stderr, "error: unknown option or bad value %s %s\n", argv[i], argv[i + 1]);
      return 2;
    }
  }
  const auto dir = std::filesystem::temp_directory_path() / ("peekshot-kill-stress-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay(0, maxMs);

  StoredProgress known{-1, -1, 0};  // what the file must hold at least: the last write we heard of
  int levels = 3, reports = 0, losses = 0, damaged = 0, killsAfterAWrite = 0, diedEarly = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    if (pipe(fds) != 0) return 3;
    const pid_t child = fork();
    if (child < 0) return 3;
    if (child == 0) {
      close(fds[0]);
      peek::testing::PlayLevelsUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay(rng));
    bool wroteThisRun = false;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd ready{fds[0], POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) != 1) break;
      StoredProgress r;
      if (read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) break;
      known = r;
      levels = r.levels;
      ++reports;
      wroteThisRun = true;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) {
      ++diedEarly;
      std::fprintf(stderr, "kill %d: the child ended by itself (status %d)\n", k, status);
    }
    // Reports the child sent before it died still count.
    StoredProgress r;
    while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
      known = r;
      ++reports;
      wroteThisRun = true;
    }
    close(fds[0]);
    if (wroteThisRun) ++killsAfterAWrite;

    StoredProgress stored;
    std::string problem;
    if (!std::filesystem::exists(path)) {
      stored = {-1, -1, 0};  // killed before the store was first opened
    } else if (!peek::testing::ReadStoredProgress(path, &stored, &problem)) {
      ++damaged;
      std::fprintf(stderr, "kill %d: damaged file: %s\n", k, problem.c_str());
      continue;
    }
    const bool nothingYet = known.unlock < 0 && stored.unlock < 0;
    if (!nothingYet && !Same(stored, known) && !Same(stored, After(known, levels))) {
      ++losses;
      std::fprintf(stderr, "kill %d: stored unlock %d selection %d, last written unlock %d selection %d\n", k,
                   stored.unlock, stored.selection, known.unlock, known.selection);
    }
    if (stored.unlock >= 0) known = stored;  // the next child starts from what is on disk
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("kills %d, kills after a write in the same run %d, progress writes reported %d, losses %d, "
              "damaged files %d, children that ended by themselves %d, %.1f s\n",
              kills, killsAfterAWrite, reports, losses, damaged, diedEarly, seconds);
  std::filesystem::remove_all(dir);
  return losses == 0 && damaged == 0 && diedEarly == 0 ? 0 : 1;
}
