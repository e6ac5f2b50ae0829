// The windowed game: an SDL window with a GL renderer, mouse as one touch, keys as the named buttons.
#pragma once

#include <string>

namespace peek {

struct HostOptions;

// Runs the windowed game until the window closes. Returns the process exit code.
int RunDesktop(const HostOptions& options);

}  // namespace peek
