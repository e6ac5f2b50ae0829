// Start-up of the ui service and registration of its component types.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitUi(const PlatformOptions& options, std::string* error);
void ShutdownUi();
}  // namespace peek
