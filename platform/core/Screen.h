// The size of the screen (the window's drawable area, or the offscreen frame) in pixels.
#pragma once

namespace peek::Screen {
int width();
int height();
// Set by the renderer each frame from its backend.
void SetSize(int width, int height);
}  // namespace peek::Screen
