// The fingers of a touch screen, from SDL's finger events to the game's touches. Each finger gets a small
// touch id from 1 up while it is down (0 is the mouse's touch), so the mouse and several fingers can be
// down at once: a drag on the view and a held fire button work together.
#pragma once

#include <SDL2/SDL_events.h>

#include <vector>

#include "platform/math/Types.h"

namespace peek {

class SdlTouchInput {
public:
  // Feeds a finger event (down, motion, up) of a touch screen; drawable = the window's size in pixels.
  // SDL's positions are fractions of the window from the top-left; the game's are pixels from the
  // bottom-left. Returns false for other events.
  bool Handle(const SDL_Event& e, Vec2 drawable);
  // Forgets every finger (focus lost: the input drops its touches too).
  void Reset() { fingers_.clear(); }
  int fingersDown() const { return static_cast<int>(fingers_.size()); }

  // Mouse events SDL makes up from touches would count each finger twice.
  static bool IsMouseFromTouch(Uint32 which) { return which == SDL_TOUCH_MOUSEID; }

private:
  struct Finger {
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    int id = 0;
  };
  std::vector<Finger> fingers_;

  int Find(SDL_TouchID device, SDL_FingerID finger) const;
  int FreeId() const;
};

}  // namespace peek
