// A scenario script with --screenshot, as CONTRIBUTING.md documents the pair:
// the picture of the last frame is written after the script, and a picture that
// cannot be written fails the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/PeekshotCommand.h"

namespace {

// Runs the game's command with a script and a picture path, then checks the exit code, the output
// and whether a PNG file was left behind. Script files, pictures and the report share one
// temporary folder, removed at the end.
bool IsPng(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A file that is missing or shorter than 8 bytes leaves the stream failed and counts as no
  // picture. The letters sit at bytes 1 to 3.
  return in && std::string(sig + 1, 3) == "PNG";
}

TEST(ScreenshotCommandTest, AScriptWithScreenshotWritesThePictureOrFails) {
  const auto dir = std::filesystem::temp_directory_path() / ("peekshot_shot_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, since an old picture would
  // count as written.
  std::filesystem::remove_all(dir);
  // A folder already holds the picture's name, so no file can be written there.
  std::filesystem::create_directories(dir / "a folder.png");
  const auto script = dir / "s.json";
  // The temporary stream closes at the end of the statement, so the script is complete before the
  // command reads it.
  std::ofstream(script) << R"({"scene": "menu", "steps": [{"do": "frames", "count": 5}]})";
  const auto bad = dir / "bad.json";
  std::ofstream(bad) << R"({"scene": "menu", "steps": [{"do": "dance"}]})";
  struct Case {
    const char *what;
    std::string picture;
    std::string scriptPath;
    int code;
    bool written;
    const char *line;
  } cases[] = {
      {"the pair works", (dir / "last.png").string(), script.string(), 0, true, "screenshot written to"},
      {"a picture that cannot be written fails the run", (dir / "a folder.png").string(), script.string(), 1, false,
       "error: screenshot:"},
      {"a malformed script stays malformed, and takes no picture", (dir / "none.png").string(), bad.string(), 2, false,
       "error:"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const peek::testing::CommandRun r =
        peek::testing::RunPeekshot("--prefs :memory: --script " + c.scriptPath + " --screenshot \"" + c.picture +
                                   "\" --width 320 --height 180 --report " + (dir / "report.json").string());
    EXPECT_EQ(r.code, c.code) << r.output;
    EXPECT_EQ(IsPng(c.picture), c.written) << r.output;
    EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
