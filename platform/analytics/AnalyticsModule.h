// Start-up of the analytics service: delivers finished dependency checks on the main thread each frame.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitAnalytics(const PlatformOptions& options, std::string* error);
void ShutdownAnalytics();
}  // namespace peek
