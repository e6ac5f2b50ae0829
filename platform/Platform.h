// Starts and stops the engine services (physics, navigation, animation, input, audio, interface, rendering)
// and registers their component types. The host calls InitPlatform once before loading content.
#pragma once

#include <string>

namespace peek {

enum class RenderMode {
  None,       ///< no drawing at all (tests, benchmarks, fast headless runs)
  Offscreen,  ///< GL through SDL's offscreen driver: screenshots without a display
  Window,     ///< a desktop window
};

struct PlatformOptions {
  RenderMode render = RenderMode::None;
  bool audioDevice = false;  ///< true: OpenAL output; false: the recording backend
  int width = 1280;
  int height = 720;
};

bool InitPlatform(const PlatformOptions& options, std::string* error = nullptr);
void ShutdownPlatform();

}  // namespace peek
