// Start-up of the app service and registration of its component types.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitAppServices(const PlatformOptions& options, std::string* error);
void ShutdownAppServices();
}  // namespace peek
