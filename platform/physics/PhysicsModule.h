// Start-up of the physics service and registration of its component types.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitPhysics(const PlatformOptions& options, std::string* error);
void ShutdownPhysics();
}  // namespace peek
