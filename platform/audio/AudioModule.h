// Start-up of the audio service and registration of its component types.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitAudio(const PlatformOptions& options, std::string* error);
void ShutdownAudio();
}  // namespace peek
