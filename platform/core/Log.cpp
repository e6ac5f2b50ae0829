// Log fan-out to stderr and the active captures.
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten/console.h>
#endif

namespace peek {
namespace {
// Sends each logged line to stderr when echo is on, and stores a copy in every capture alive at
// that moment. A capture adds its own address to this list when constructed and removes it when
// destroyed, so Write needs no other bookkeeping. The list is a function-local static, built on
// first use, so logging during static initialization also finds it ready.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
bool g_echo = true;
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  if (g_echo) {
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
#if defined(__EMSCRIPTEN__)
    // The browser's stderr passes through the runtime one character at a time; a whole line is one call.
    std::string line(prefix);
    line.append(text);
    _emscripten_err(line.c_str());
#else
    // The view need not end in a zero byte, so its size is passed as the precision: a view of "ab"
    // inside "abc" prints 2 characters.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
#endif
  }
  for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetConsoleEcho(bool on) { g_echo = on; }
bool ConsoleEcho() { return g_echo; }
}  // namespace Log

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = Captures();
  // Removes by address, not from the end, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}
// Counts lines, not occurrences: a line "aaaa" adds 1 for "aa".
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}
int LogCapture::CountLevel(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace peek
