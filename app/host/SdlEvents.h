// Window events to the game's input: the left mouse button as touch 0, a touch screen's fingers as touches of their
// own, keys as the named keys, focus as pause notifications, F12 as a screenshot. Shared by the desktop and browser
// hosts.
#pragma once

#include <SDL2/SDL_events.h>

#include "app/host/SdlTouch.h"

namespace peek {

// Forwards one event; returns false when the window is being closed.
bool HandleEvent(const SDL_Event& e, bool& leftDown, SdlTouchInput& fingers);

}  // namespace peek
