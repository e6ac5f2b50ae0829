// The windowed game: an SDL window drawn by the GL renderer. The left mouse button is touch 0, the fingers
// of a touch screen are touches of their own (several at once), keys go to the named keys, window focus gives pause notifications, closing the window ends the run.
// Without a display the run goes on headless (offscreen renderer when a screenshot is asked); a display that
// goes away during the run ends it with one line, the progress saved.
#include "app/host/DesktopHost.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/host/Autoplay.h"
#include "app/host/HeadlessHost.h"
#include "app/host/HostOptions.h"
#include "app/host/SdlEvents.h"
#include "app/host/SdlTouch.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screenshot.h"

namespace peek {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a stall (window drag, breakpoint) advances the game at most this

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if (!((x && *x) || (wl && *wl))) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

// The X library calls this once the connection to the display server is broken (the server ended, the
// session closed). Nothing may touch the display after it, and the library ends the process when it
// returns, so the game says so in one line, saves what it keeps and ends here.
int OnDisplayLost(void* /*display*/) {
  Log::Error("display: the connection to the display was lost; progress saved, the game ends");
  PreferenceStore::Main().FlushOrReport("progress");
  std::fflush(nullptr);
  _exit(1);
}

// On X11, routes a lost display connection to OnDisplayLost instead of the library's default, which prints
// its own lines and exits without saving. The library is the one SDL loaded; nothing is linked for it.
void WatchForDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(&OnDisplayLost);
  dlclose(x11);  // SDL holds its own reference
}

}  // namespace

int RunDesktop(const HostOptions& options) {
  if (!DisplayAvailable()) {
    std::printf("no display found: running headless%s\n",
                options.screenshot.empty() ? "" : " with the offscreen renderer");
    return RunHeadless(options);
  }
  std::string error;
  if (!StartGame(options, true, &error)) {
    StopGame();
    std::printf("cannot open the game window (%s): running headless\n", error.c_str());
    return RunHeadless(options);
  }
  WatchForDisplayLoss();
  int code = 0;
  if (!LoadFirstScene(options)) {
    code = 2;
  } else {
    World& world = World::Get();
    bool leftDown = false;
    SdlTouchInput fingers;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    AutoplayBot bot;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
      SDL_Event e;
      bool open = true;
      while (SDL_PollEvent(&e)) open = HandleEvent(e, leftDown, fingers) && open;
      if (!open || Application::quitRequested()) break;
      const Uint64 now = SDL_GetPerformanceCounter();
      const float dt = std::clamp(static_cast<float>((now - last) / ticks), 0.0f, kMaxFrameSeconds);
      last = now;
      if (options.autoplay) bot.Tick(dt);
      world.Step(dt);
    }
    if (!options.screenshot.empty()) {
      if (SaveScreenshot(options.screenshot, &error)) {
        Log::Info("screenshot written to " + options.screenshot);
      } else {
        Log::Error("screenshot: " + error);
        code = 1;
      }
    }
  }
  StopGame();
  return code;
}

}  // namespace peek
