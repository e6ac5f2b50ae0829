// JSON parsing with one problem line per failure.
#include "platform/data/JsonText.h"

#include <type_traits>
#include <utility>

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

// Builds the document and keeps the parser's first problem instead of having it thrown, so that bad text gives the
// same one line on every build, the browser's (which has no exceptions) as well.
class DocumentWithProblem : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  DocumentWithProblem(nlohmann::json& out, std::string* problem)
      : nlohmann::detail::json_sax_dom_parser<nlohmann::json>(out, false), problem_(problem) {}

  template <class Exception>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& e) {
    if (!problem_) return false;
    if constexpr (std::is_same_v<Exception, nlohmann::json::parse_error>) {
      *problem_ = "byte " + std::to_string(e.byte) + ": syntax error";
    } else {
      // A number beyond a double, for one: the parser reports out_of_range, not a syntax error.
      *problem_ = WithoutPrefix(e.what());
    }
    return false;
  }

 private:
  std::string* problem_;
};

}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string* problem) {
  if (std::size_t at = TooDeepAt(text); at != std::string::npos) {
    if (problem)
      *problem = "byte " + std::to_string(at + 1) + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
    return false;
  }
  nlohmann::json document;
  DocumentWithProblem reader(document, problem);
  if (!nlohmann::json::sax_parse(text, &reader)) return false;
  out = std::move(document);
  return true;
}

}  // namespace peek
