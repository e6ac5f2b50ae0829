// Set-up of the application services by their module (not for game code).
#pragma once

namespace peek::AppServices {
// launchBrowser: addresses are opened with the desktop's launcher (windowed runs); otherwise logged.
void Configure(bool launchBrowser);
}  // namespace peek::AppServices
