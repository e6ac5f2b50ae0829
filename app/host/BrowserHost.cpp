// The browser host: the canvas is the window, the page's frame callback runs one game frame, touches arrive as SDL
// finger events, saves go to a folder kept in IndexedDB (mounted and loaded by the page before the game starts,
// written back after every store flush). Built only for the browser.
#include "app/host/BrowserHost.h"

#if defined(__EMSCRIPTEN__)
#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/host/Autoplay.h"
#include "app/host/FrameCost.h"
#include "app/host/HeadlessHost.h"
#include "app/host/HostOptions.h"
#include "app/host/SdlEvents.h"
#include "app/host/SdlTouch.h"
#include "platform/core/DurableFiles.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/render/RenderService.h"

namespace peek {

namespace {

constexpr float kBrowserMaxFrameSeconds = 0.1f;  // a hidden tab's stall advances the game at most this
constexpr const char* kCanvas = "#canvas";
constexpr const char* kSaveFolder = "/save";  // mounted on IndexedDB by the page (app/web/pre.js)

// Everything a frame needs; it outlives main, whose stack unwinds once the browser owns the loop.
struct BrowserLoop {
  HostOptions options;
  AutoplayBot bot;
  SdlTouchInput fingers;
  bool leftDown = false;
  double lastMs = 0.0;
  bool firstFrameReported = false;
  FrameCost cost;  // logged when the page asks (?stats)
};

// The canvas's size on the page, read again only after the window was resized (turned, made full-screen): reading
// it makes the browser lay the page out, which a frame need not pay for every time.
bool g_pageSizeStale = true;
double g_cssW = 0.0, g_cssH = 0.0;

EM_BOOL OnWindowResized(int, const EmscriptenUiEvent*, void*) {
  g_pageSizeStale = true;
  return EM_FALSE;
}

// The canvas's drawing buffer: its size on the page times the device pixel ratio times the render scale.
void SizeCanvas() {
  if (g_pageSizeStale) {
    // Until the page has laid the canvas out, asked again every frame.
    if (emscripten_get_element_css_size(kCanvas, &g_cssW, &g_cssH) != EMSCRIPTEN_RESULT_SUCCESS || g_cssW < 1.0 ||
        g_cssH < 1.0)
      return;
    g_pageSizeStale = false;
  }
  const double cssW = g_cssW, cssH = g_cssH;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return;
  // SDL's window is the canvas in page units, so its pointer positions scale to the buffer below.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  const int pageW = static_cast<int>(std::lround(cssW)), pageH = static_cast<int>(std::lround(cssH));
  if (ww != pageW || wh != pageH) SDL_SetWindowSize(window, pageW, pageH);
  float scale = 1.0f;
  if (const RenderService* render = RenderService::Current()) scale = render->graphics().renderScale;
  scale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
  const double ratio = emscripten_get_device_pixel_ratio() * scale;
  const int bufferW = std::max(16, static_cast<int>(std::lround(cssW * ratio)));
  const int bufferH = std::max(16, static_cast<int>(std::lround(cssH * ratio)));
  int cw = 0, ch = 0;
  emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
  if (cw != bufferW || ch != bufferH) emscripten_set_canvas_element_size(kCanvas, bufferW, bufferH);
}

void Frame(void* arg) {
  BrowserLoop& loop = *static_cast<BrowserLoop*>(arg);
  SizeCanvas();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, loop.leftDown, loop.fingers);
  const double now = emscripten_get_now();
  // Game time follows the page's clock, or steps by a fixed time per frame when the page asks (?frametime=S),
  // as a headless run does.
  const float dt = loop.options.fixedFrameTime
                       ? loop.options.frameTime
                       : std::clamp(static_cast<float>((now - loop.lastMs) / 1000.0), 0.0f, kBrowserMaxFrameSeconds);
  loop.lastMs = now;
  if (loop.options.autoplay) loop.bot.Tick(dt);
  World::Get().Step(dt);
  const double cost = emscripten_get_now() - now;
  if (!loop.firstFrameReported) {
    loop.firstFrameReported = true;
    // The page measures its start-up to this call.
    EM_ASM({ if (Module.peekshotFirstFrame) Module.peekshotFirstFrame(); });
  }
  if (loop.options.frameStats) loop.cost.Add(cost);
}

// Written files go on to IndexedDB; the page coalesces the requests (one copy at a time, one more if asked meanwhile).
void SyncSaves() {
  EM_ASM({ if (Module.peekshotSyncSaves) Module.peekshotSyncSaves(); });
}

}  // namespace

int RunBrowser(const HostOptions& options) {
  EM_ASM({ if (Module.peekshotMainStarted) Module.peekshotMainStarted(); });
  auto loop = std::make_unique<BrowserLoop>();
  loop->options = options;
  if (loop->options.prefsPath.empty()) loop->options.prefsPath = std::string(kSaveFolder) + "/prefs.db";
  DurableFiles::SetSyncHandler(SyncSaves);
  std::string error;
  if (!StartGame(loop->options, true, &error)) {
    Log::Error("cannot start the game: " + error);
    StopGame();
    return 2;
  }
  if (!LoadFirstScene(loop->options)) {
    StopGame();
    return 2;
  }
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, OnWindowResized);
  loop->lastMs = emscripten_get_now();
  // The browser calls Frame before each repaint from now on; main returns and the page keeps the game running.
  const bool paced = loop->options.paced;
  emscripten_set_main_loop_arg(Frame, loop.release(), 0, false);
  // Asked by the page (?unpaced): the next frame as soon as this one returns, as a headless run steps.
  if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  return 0;
}

}  // namespace peek
#endif
