// Start-up of the nav service and registration of its component types.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitNavigation(const PlatformOptions& options, std::string* error);
void ShutdownNavigation();
}  // namespace peek
