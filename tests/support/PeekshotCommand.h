// Runs the built `peekshot` executable with arguments, as a user would from a
// shell, and keeps what it printed (standard output and errors together) and
// its exit code, for the tests of the command-line behaviour.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace peek::testing {

struct CommandRun {
  int code = -1;  ///< the exit code, or -1 when the game did not exit normally
                  ///< (a crash)
  std::string output;
};

inline CommandRun RunPeekshot(const std::string &args) {
  const std::string cmd = std::string(PEEKSHOT_BINARY) + " " + args + " 2>&1";
  CommandRun r;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace peek::testing
