// The renderer as game code and tools see it: which backend runs, the last frame's figures, screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace peek::Render {

// "null", "gl-window", "gl-offscreen", or "none" before start-up.
const char* backendName();
// True when frames become pixels (the GL backend); screenshots need it.
bool drawsPixels();
// Writes the last presented frame to a PNG file. False with a reason in *error.
bool Screenshot(const std::string& path, std::string* error = nullptr);
// The last presented frame as RGBA, top row first.
bool ReadPixels(std::vector<std::uint8_t>& rgba, int* width, int* height);

}  // namespace peek::Render
