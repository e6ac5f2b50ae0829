// The windowed game: an SDL window drawn by the GL renderer. The left mouse button is touch 0, the fingers
// of a touch screen are touches of their own (several at once), keys go to the named keys, window focus gives pause notifications, closing the window ends the run.
// Without a display the run goes on headless (offscreen renderer when a screenshot is asked).
#include "app/host/DesktopHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/host/Autoplay.h"
#include "app/host/HeadlessHost.h"
#include "app/host/HostOptions.h"
#include "app/host/SdlTouch.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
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

// Our key names for the keys the game and its scripts use; "" for the rest.
std::string KeyName(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  switch (k) {
    case SDLK_SPACE: return "space";
    case SDLK_ESCAPE: return "escape";
    case SDLK_RETURN: return "return";
    case SDLK_TAB: return "tab";
    case SDLK_LSHIFT: return "left shift";
    case SDLK_LCTRL: return "left ctrl";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_BACKSPACE: return "backspace";
    default: return "";
  }
}

// Window coordinates (top-left origin, points) to screen pixels (bottom-left origin).
Vec2 ToScreen(Uint32 windowId, int x, int y) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) return {static_cast<float>(x), static_cast<float>(y)};
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  const float sx = static_cast<float>(dw) / std::max(ww, 1), sy = static_cast<float>(dh) / std::max(wh, 1);
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(dh) - (static_cast<float>(y) + 0.5f) * sy};
}

Vec2 DrawableSize(Uint32 windowId) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) w = SDL_GL_GetCurrentWindow();
  int dw = 1, dh = 1;
  if (w) SDL_GL_GetDrawableSize(w, &dw, &dh);
  return {static_cast<float>(dw), static_cast<float>(dh)};
}

// F12 in the window: the frame on screen goes to peekshot-1.png, peekshot-2.png, ... in the working folder.
void CaptureScreen() {
  static int taken = 0;
  const std::string path = "peekshot-" + std::to_string(++taken) + ".png";
  std::string error;
  if (SaveScreenshot(path, &error)) Log::Info("screenshot written to " + path);
  else Log::Error("screenshot: " + error);
}

// Forwards one window event; returns false when the window is being closed.
bool HandleEvent(const SDL_Event& e, bool& leftDown, SdlTouchInput& fingers) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
    CaptureScreen();
    return true;
  }
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // A touchpad's fingers move the pointer; only a touch screen's are touches.
      if (SDL_GetTouchDeviceType(e.tfinger.touchId) == SDL_TOUCH_DEVICE_DIRECT)
        fingers.Handle(e, DrawableSize(e.tfinger.windowID));
      break;
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        World::Get().SetApplicationPaused(true);  // the input drops every key and touch
        fingers.Reset();
        leftDown = false;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) World::Get().SetApplicationPaused(false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (SdlTouchInput::IsMouseFromTouch(e.button.which)) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vec2 p = ToScreen(e.button.windowID, e.button.x, e.button.y);
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      InputFeed::MouseMove(p);
      InputFeed::MouseButton(button, down);
      if (button == 0 && down != leftDown) {
        leftDown = down;
        if (down) InputFeed::PointerDown(0, p);
        else InputFeed::PointerUp(0, p);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (SdlTouchInput::IsMouseFromTouch(e.motion.which)) break;
      const Vec2 p = ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
      InputFeed::MouseMove(p);
      if (leftDown) InputFeed::PointerMove(0, p);
      break;
    }
    case SDL_MOUSEWHEEL: InputFeed::MouseWheel(e.wheel.preciseY); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const std::string name = KeyName(e.key.keysym.sym);
      if (name.empty()) break;
      if (e.type == SDL_KEYDOWN) InputFeed::KeyDown(name);
      else InputFeed::KeyUp(name);
      break;
    }
    default: break;
  }
  return true;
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
