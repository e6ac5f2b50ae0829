// Writes the last rendered frame to a PNG file.
#pragma once

#include <string>

namespace peek {
bool SaveScreenshot(const std::string& path, std::string* error);
}  // namespace peek
