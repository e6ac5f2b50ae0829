// Parsing JSON text from files we did not write (content, scripts): every failure comes back as one
// problem with its byte offset, never as an exception, and text nested deeper than any file of ours
// needs is refused before a recursive copy or walk could exhaust the stack.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace peek {

// Deepest nesting of lists and objects accepted. Scenes nest two levels per object generation.
constexpr int kMaxJsonDepth = 256;

// Parses text into out; false with "byte N: problem" in *problem.
bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string* problem);

}  // namespace peek
