// Start-up of the input service and registration of its component types.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitInput(const PlatformOptions& options, std::string* error);
void ShutdownInput();
}  // namespace peek
