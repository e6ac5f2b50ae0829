// Start-up of the render service and registration of its component types.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitRender(const PlatformOptions& options, std::string* error);
void ShutdownRender();
}  // namespace peek
