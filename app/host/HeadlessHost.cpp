// Start-up shared by both hosts, and the headless run loop.
#include "app/host/HeadlessHost.h"

#include <chrono>
#include <thread>
#include <cstdlib>

#include "app/host/Autoplay.h"
#include "app/host/FrameCost.h"
#include "app/scenario/ScenarioRunner.h"
#include "game_types.h"
#include "platform/Platform.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screenshot.h"

namespace peek {

// Brings the game up, picks its first scene, runs it in equal steps and takes it down again. Both
// hosts go through StartGame, LoadFirstScene and StopGame in that order, while a script run leaves
// the scene to its runner. StopGame also follows a failed StartGame, so it asks whether the store
// is open before flushing it. In RunHeadless a failed start or scene load gives exit code 2, and a
// picture that could not be written gives 1.
bool StartGame(const HostOptions& options, bool windowed, std::string* error) {
  // Seeded before the platform and content come up, so a random draw made during start-up follows
  // options.seed too.
  Random::Seed(options.seed);
  PreferenceStore& prefs = PreferenceStore::Main();
  std::string path = options.prefsPath.empty() ? DefaultPreferencesPath() : options.prefsPath;
  std::string prefsError;
  // Not fatal: the failure is logged and start-up goes on. Only the platform and the content
  // project can make StartGame return false.
  if (!prefs.Open(path, &prefsError))
    Log::Error("preferences: " + prefsError + " (progress is kept in memory for this run)");
  Analytics::SetLogPath(Analytics::LogPathBeside(path));

  PlatformOptions platform;
  // A windowed run with drawNothing set falls through to the second choice: Offscreen if a
  // screenshot path is given, otherwise None.
  platform.render = windowed && !options.drawNothing
                       ? RenderMode::Window
                       : (options.screenshot.empty() ? RenderMode::None : RenderMode::Offscreen);
  platform.audioDevice = windowed && !options.silent;
  platform.width = options.width;
  platform.height = options.height;
  if (!InitPlatform(platform, error)) return false;
  RegisterGameTypes();
  InstallSceneBuilder(World::Get());
  return Content::LoadProject(error);
}

void StopGame() {
  ShutdownPlatform();
  PreferenceStore& prefs = PreferenceStore::Main();
  std::string error;
  // The flush comes after the platform is down, so a preference written during shutdown would
  // still be saved. A failure is only logged and does not change the exit code.
  if (prefs.IsOpen() && !prefs.Flush(&error)) Log::Error("preferences: " + error);
  prefs.Close();
}

bool LoadFirstScene(const HostOptions& options) {
  World& world = World::Get();
  std::string scene = options.scene;
  if (scene.empty()) scene = world.buildList().empty() ? "" : world.buildList().front();
  // A number picks a scene by build index.
  if (!scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos) {
    // Only digits get here: "2" is replaced by the name of the scene at index 2, while "2b" or
    // "-1" stays a name.
    int index = std::atoi(scene.c_str());
    if (index < 0 || index >= static_cast<int>(world.buildList().size())) {
      Log::Error("scene build index " + scene + " does not exist");
      return false;
    }
    scene = world.buildList()[static_cast<std::size_t>(index)];
  }
  if (!Content::FindScene(scene)) {
    Log::Error("scene \"" + scene + "\" does not exist");
    return false;
  }
  return world.LoadSceneNow(scene);
}

int RunHeadless(const HostOptions& options) {
  std::string error;
  if (!StartGame(options, false, &error)) {
    Log::Error(error);
    StopGame();
    return 2;
  }
  int code = 0;
  bool ran = true;  // a frame exists to take a picture of
  if (!options.script.empty()) {
    code = scenario::RunScriptFile(options.script, options);
    ran = code != 2;  // a malformed script ran no frame
  } else if (!LoadFirstScene(options)) {
    code = 2;
    ran = false;
  } else {
    World& world = World::Get();
    int frames = options.frames;
    // An explicit frame count wins over seconds. Adding 0.5 rounds to the nearest frame: 2 s at
    // 1/60 s gives 120 even if the division lands just below it.
    if (frames < 0 && options.seconds > 0.0f) frames = static_cast<int>(options.seconds / options.frameTime + 0.5f);
    if (frames < 0) frames = 600;
    AutoplayBot bot;
    FrameCost cost;
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.frameTime));
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < frames && !Application::quitRequested(); ++i) {
      if (options.paced) {
        // Counted from the previous due time, not from now, so one late frame does not shift the
        // ones after it.
        due += period;
        std::this_thread::sleep_until(due);
      }
      // Read after the sleep, so the idle wait is not part of the frame's cost.
      const auto start = std::chrono::steady_clock::now();
      if (options.autoplay) bot.Tick(options.frameTime);
      world.Step(options.frameTime);
      if (options.frameStats)
        cost.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  // The picture of the last frame, after a script as after a run: a picture asked for and not written
  // fails the run.
  if (ran && !options.screenshot.empty()) {
    if (!SaveScreenshot(options.screenshot, &error)) {
      Log::Error("screenshot: " + error);
      // A code already set by the script is kept; the missing picture shows only in a run that had
      // succeeded.
      if (code == 0) code = 1;
    } else {
      Log::Info("screenshot written to " + options.screenshot);
    }
  }
  StopGame();
  return code;
}

}  // namespace peek
