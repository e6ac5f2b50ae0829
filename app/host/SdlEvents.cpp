// Window events to the game's input (see SdlEvents.h).
#include "app/host/SdlEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
#include "platform/render/Screenshot.h"

namespace peek {

namespace {

// Our key names for the keys the game and its scripts use; "" for the rest.
std::string KeyName(SDL_Keycode k) {
  // SDL gives letter and digit keys their ASCII values, so each range is unbroken: SDLK_c is
  // SDLK_a + 2 and becomes "c".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  switch (k) {
    case SDLK_SPACE: return "space";
    case SDLK_ESCAPE: return "escape";
    case SDLK_RETURN: return "return";
    case SDLK_TAB: return "tab";
    // Only the left modifiers have names; the right ones end in the default and HandleEvent drops
    // them.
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
  // Without a window there is no size to scale or flip by, so the coordinates pass through as they
  // came.
  if (!w) return {static_cast<float>(x), static_cast<float>(y)};
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // On a high-density display the drawable has more pixels than the window has points. The max
  // keeps a window of zero size from dividing by zero.
  const float sx = static_cast<float>(dw) / std::max(ww, 1), sy = static_cast<float>(dh) / std::max(wh, 1);
  // The half aims at the middle of the point. With a 1280x720 window and a 2560x1440 drawable the
  // scale is 2, so (0, 0) becomes (1, 1439) and (0, 719) becomes (0 + 1, 1).
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(dh) - (static_cast<float>(y) + 0.5f) * sy};
}

Vec2 DrawableSize(Uint32 windowId) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  // Falls back to the window of the current GL context. If there is none either, the size stays
  // 1x1.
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

}  // namespace

// leftDown and fingers belong to the caller and must live from one event to the next, since moves
// and releases are matched against the presses recorded in them.
bool HandleEvent(const SDL_Event& e, bool& leftDown, SdlTouchInput& fingers) {
  // Taken before the switch, so the game never sees the press. A held F12 takes one picture, as
  // its repeats go on to the key case and are dropped there.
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
        // Cleared together with the input's own touches. A finger or button let go later then
        // sends no PointerUp for a touch already dropped: the finger is no longer found, and down
        // equals leftDown.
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
      // Left is 0, right is 1, and the middle and side buttons share 2.
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      // The position goes in first, so the button change is reported at the place where it
      // happened.
      InputFeed::MouseMove(p);
      InputFeed::MouseButton(button, down);
      // Touch 0 follows changes of the left button only. A second press without a release between
      // them still reaches MouseButton but starts no new touch.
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
      // Moving with the button up is only a mouse move; touch 0 exists while the button is held.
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

}  // namespace peek
