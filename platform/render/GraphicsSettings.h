// The player's graphics choices as the renderer takes them: shadow quality, render scale and post-processing.
// The game reads and stores them; the renderer is handed them (RenderService::SetGraphics) and never reads the
// store itself.
#pragma once

namespace peek {

struct GraphicsSettings {
  int shadowQuality = 2;        ///< 0 off, 1 low, 2 high
  float renderScale = 1.0f;     ///< share of the window's width and height the 3D view is drawn at, 0.5 to 1
  bool postProcessing = true;   ///< colour grading and bloom
};

}  // namespace peek
