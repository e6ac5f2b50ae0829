// peekshot: the game. Opens a window at the menu, or runs headless for tests, bots and benchmarks. (The browser
// build starts from browser_main.cpp.)
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/host/DesktopHost.h"
#include "app/host/HeadlessHost.h"
#include "platform/analytics/Analytics.h"
#include "platform/data/Content.h"
#include "platform/prefs/PrefsPath.h"

namespace {
// Turns the command line into HostOptions, checks it and hands it to the headless or the windowed
// host, whose result becomes the exit code. Single values are checked during parsing; the frame
// count that follows from --seconds and --frame-time together is checked afterwards. The content
// root is set before a host starts, because the hosts load the project during their own start-up.
// Asking for the analytics events prints the log and ends without starting the game. Usage errors
// end with 2.
int PrintAnalyticsEvents(const std::string& prefsPath) {
  const std::string path =
      peek::Analytics::LogPathBeside(prefsPath.empty() ? peek::DefaultPreferencesPath() : prefsPath);
  if (path.empty()) {
    std::fprintf(stderr, "error: an in-memory preference store keeps no analytics log\n");
    return 2;
  }
  std::string error;
  if (!peek::Analytics::PrintLog(path, stdout, &error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
}  // namespace

namespace {
// Most frames one headless run may take, as --frames allows.
constexpr double kMaxFrames = 100000000.0;

// A number in [lo, hi]; NaN and infinities are refused (a plain range check lets NaN through).
CLI::Validator FiniteIn(double lo, double hi) {
  // The bounds are captured by value because the validator is stored in the option and used after
  // this function has returned.
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        double v = 0.0;
        std::size_t used = 0;
        try {
          // stod stops at the first character it cannot use: "12abc" gives 12 with used at 3, and
          // the comparison with the text's size of 6 then refuses it.
          v = std::stod(text, &used);
        } catch (const std::exception&) {
          // stod throws for text without a number and also for one too large for a double, such as
          // "1e999"; both get this message.
          return "not a number: " + text;
        }
        // stod accepts "nan" and "inf" as numbers. Both comparisons are false for NaN, so isfinite
        // has to turn it away.
        if (used != text.size() || !std::isfinite(v) || v < lo || v > hi)
          return "Value " + text + " not in range [" + CLI::detail::to_string(lo) + " - " + CLI::detail::to_string(hi) + "]";
        // For CLI11 an empty string means the value is accepted; other text is the error shown to
        // the user.
        return std::string();
      },
      "FLOAT in [" + CLI::detail::to_string(lo) + " - " + CLI::detail::to_string(hi) + "]");
}

// A file path whose folder exists, so that nothing is lost at the end of a run.
const CLI::Validator InExistingFolder(
    [](std::string& path) -> std::string {
      // A bare name such as "report.json" has an empty parent, which stands for the working folder
      // and is accepted.
      std::filesystem::path folder = std::filesystem::path(path).parent_path();
      // With an error code is_directory does not throw; a folder that cannot be examined counts as
      // missing.
      std::error_code ec;
      if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return "no folder " + folder.string();
      return std::string();
    },
    "PATH in an existing folder");
}  // namespace

int main(int argc, char** argv) {
  peek::HostOptions options;
  std::string contentRoot;
  bool analyticsEvents = false;
  CLI::App cli{"Peekshot: a third-person cover shooter"};
  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed frame time");
  cli.add_option("--scene", options.scene, "Scene name or build index to start in (default: build index 0)");
  // The range refuses negative numbers, so the -1 that options.frames starts with can only mean
  // that the option was not given.
  cli.add_option("--frames", options.frames, "Headless: number of frames to run (default 600)")
      ->check(CLI::Range(0, 100000000));
  cli.add_option("--seconds", options.seconds, "Headless: seconds to run at the fixed frame time")
      ->check(FiniteIn(0.0, 1.0e7));
  cli.add_option("--seed", options.seed, "Seed of the game's randomness");
  // The lower bound keeps the frame time above zero; the frame count is found by dividing by it.
  cli.add_option("--frame-time", options.frameTime, "Headless: seconds per frame")->check(FiniteIn(0.0001, 1.0));
  cli.add_option("--prefs", options.prefsPath, "Preference store file (\":memory:\" keeps nothing)");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
  cli.add_option("--width", options.width, "Window or offscreen frame width, pixels (default 1280)")
      ->check(CLI::Range(16, 8192));
  cli.add_option("--height", options.height, "Window or offscreen frame height, pixels (default 720)")
      ->check(CLI::Range(16, 8192));
  cli.add_option("--script", options.script, "Run a scenario script (JSON) headless and print a JSON report")
      ->check(CLI::ExistingFile);
  cli.add_option("--report", options.reportPath, "Write the scenario report to this file instead")
      ->check(InExistingFolder);
  cli.add_flag("--autoplay", options.autoplay, "Let a bot play: confirm, aim, fire, advance");
  cli.add_flag("--paced", options.paced,
               "Headless: start each frame one frame time after the last, as a display's refresh would, instead of "
               "running frames back to back");
  cli.add_flag("--frame-stats", options.frameStats,
               "Headless: log the game's mean and longest frame (bot and step, drawing included) every 300 frames");
  cli.add_option("--content", contentRoot, "Content folder (default: the game's content/)")
      ->check(CLI::ExistingDirectory);
  cli.add_flag("--analytics-events", analyticsEvents,
               "Print the local analytics event log (the one beside the --prefs store) and exit");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports a request for help as a ParseError too, with exit code 0, so it must be told
    // apart from real errors.
    if (e.get_exit_code() == 0) {
      std::printf("%s", cli.help().c_str());
      return 0;
    }
    std::fprintf(stderr, "error: %s (see --help)\n", e.what());
    return 2;
  }
  // Each value can be in range while their quotient is not: 1e7 s at 0.0001 s would be 1e11
  // frames, past the limit of 1e8 and more than the int in RunHeadless can hold.
  if (options.seconds > 0.0f && static_cast<double>(options.seconds) / options.frameTime > kMaxFrames) {
    std::fprintf(stderr, "error: --seconds %g at --frame-time %g is more than %.0f frames (see --help)\n",
                 static_cast<double>(options.seconds), static_cast<double>(options.frameTime), kMaxFrames);
    return 2;
  }
  if (!contentRoot.empty()) peek::Content::SetRoot(contentRoot);
  if (analyticsEvents) return PrintAnalyticsEvents(options.prefsPath);
  // A script runs headless even without the flag. RunDesktop can still end up headless by itself
  // when no window can be opened.
  if (options.headless || !options.script.empty()) return peek::RunHeadless(options);
  return peek::RunDesktop(options);
}
