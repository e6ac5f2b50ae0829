// How the host wants the engine services started: drawing mode, audio output and the first frame size.
// Every module's start-up reads it, so it sits at the bottom, apart from the start-up sequence itself.
#pragma once

namespace peek {

enum class RenderMode {
  None,       ///< no drawing at all (tests, benchmarks, fast headless runs)
  Offscreen,  ///< GL through SDL's offscreen driver: screenshots without a display
  Window,     ///< a desktop window
};

struct PlatformOptions {
  RenderMode render = RenderMode::None;
  bool audioDevice = false;  ///< true: OpenAL output; false: the recording backend
  int width = 1280;   ///< px, > 0
  int height = 720;   ///< px, > 0
};

}  // namespace peek
