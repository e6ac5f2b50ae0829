// JSON parsing with one problem line per failure.
#include "platform/data/JsonText.h"

namespace peek {

namespace {
// Byte offset where nesting first passes the limit, or npos. Brackets inside strings do not count.
std::size_t TooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (ch == '\\') ++i;
      else if (ch == '"') inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// "[json.exception.out_of_range.406] number overflow parsing '1e400'" -> "number overflow parsing '1e400'"
std::string WithoutPrefix(const char* what) {
  std::string s = what;
  if (auto end = s.find("] "); !s.empty() && s.front() == '[' && end != std::string::npos) s.erase(0, end + 2);
  return s;
}
}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string* problem) {
  if (std::size_t at = TooDeepAt(text); at != std::string::npos) {
    if (problem)
      *problem = "byte " + std::to_string(at + 1) + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
    return false;
  }
  try {
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    if (problem) *problem = "byte " + std::to_string(e.byte) + ": syntax error";
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond a double, for one: the parser throws out_of_range, not a syntax error.
    if (problem) *problem = WithoutPrefix(e.what());
    return false;
  }
  return true;
}

}  // namespace peek
