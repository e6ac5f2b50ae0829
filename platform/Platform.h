// Starts and stops the engine services (physics, navigation, animation, input, audio, interface, rendering)
// and registers their component types. The host calls InitPlatform once before loading content.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {

bool InitPlatform(const PlatformOptions& options, std::string* error = nullptr);
void ShutdownPlatform();

}  // namespace peek
