// The log: information, warning and error lines to the console and to any capturing sinks.
// Tests and the scenario runner install a capture to read lines back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace peek {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Console echo on or off (on by default); captures see every line either way.
void SetConsoleEcho(bool on);
bool ConsoleEcho();
}  // namespace Log

// Records every line written while it lives; nestable.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  int CountLevel(LogLevel level) const;
  void Clear() { lines_.clear(); }

private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace peek
