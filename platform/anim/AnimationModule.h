// Start-up of the anim service and registration of its component types.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitAnimation(const PlatformOptions& options, std::string* error);
void ShutdownAnimation();
}  // namespace peek
