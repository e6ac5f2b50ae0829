// Start-up of the ad network service: it drains the network's answers and events once per frame, on the
// main thread, and keeps the overlay in line with what is shown.
#pragma once

#include <string>

#include "platform/core/PlatformOptions.h"

namespace peek {
bool InitAds(const PlatformOptions& options, std::string* error);
void ShutdownAds();
}  // namespace peek
