// The local analytics service: worker-thread dependency checks with main-thread continuations, and an
// append-only JSON-lines event log.
#include "platform/analytics/Analytics.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/DurableFiles.h"
#include "platform/core/Log.h"

namespace peek::Analytics {

namespace {

class Check : public DependencyCheck {
public:
  // A check still running when the service goes away (process exit without a shutdown) is waited for.
  ~Check() override {
    if (worker.joinable()) worker.join();
  }
  void ThenOnMainThread(std::function<void(DependencyStatus)> continuation) override {
    std::lock_guard lock(mutex);
    this->continuation = std::move(continuation);
  }
  std::mutex mutex;
  bool done = false;
  DependencyStatus status = DependencyStatus::UnavailableOther;
  std::function<void(DependencyStatus)> continuation;
  std::thread worker;
};

struct State {
  std::string path;
  bool failCheck = false;
  bool collection = false;
  bool appReady = false;
  App app;
  std::vector<Entry> recorded;
  std::vector<std::shared_ptr<Check>> checks;
  std::string session;
  std::vector<std::string> unwritten;  ///< log lines a failed append kept for the next one
  bool appendFailing = false;          ///< said once until an append succeeds again
};

State& S() {
  static State s;
  return s;
}

DependencyStatus RunCheck(const std::string& path, bool forceFail) {
  if (forceFail) return DependencyStatus::DisabledBySetting;
  if (path.empty()) return DependencyStatus::Available;
  std::error_code ec;
  const std::filesystem::path p(path);
  if (p.has_parent_path() && !std::filesystem::is_directory(p.parent_path(), ec)) {
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) return DependencyStatus::LogFolderMissing;
  }
  std::ofstream out(path, std::ios::app);
  return out ? DependencyStatus::Available : DependencyStatus::LogNotWritable;
}

// Appends the lines not yet on disk. A failed write (a full disk, a file gone read-only) is said in one
// line and the lines are kept for the next append, so an event is only lost if every later append fails.
void WriteUnwritten(State& s) {
  errno = 0;
  std::ofstream out(s.path, std::ios::app);
  for (const std::string& line : s.unwritten) out << line;
  out.close();  // the write reaches the file here; a full disk shows as a failed close
  if (out) {
    s.unwritten.clear();
    s.appendFailing = false;
    DurableFiles::Sync();
    return;
  }
  const std::string why = errno ? std::strerror(errno) : "write failed";
  if (!s.appendFailing)
    Log::Error("analytics: cannot append to " + s.path + " (" + why + "); " + std::to_string(s.unwritten.size()) +
               " entries kept for the next append");
  s.appendFailing = true;
}

void Append(const Entry& e) {
  State& s = S();
  s.recorded.push_back(e);
  if (s.path.empty()) return;
  nlohmann::json j;
  j["session"] = s.session;
  j["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch()).count();
  j["kind"] = e.kind;
  j["name"] = e.name;
  if (e.kind == "user_property") j["value"] = e.text;
  else if (!e.parameter.empty()) j["params"] = {{e.parameter, e.value}};
  s.unwritten.push_back(j.dump() + '\n');
  WriteUnwritten(s);
}

void JoinFinished(bool wait) {
  for (auto& c : S().checks)
    if (c->worker.joinable()) {
      bool done;
      {
        std::lock_guard lock(c->mutex);
        done = c->done;
      }
      if (done || wait) c->worker.join();
    }
}

}  // namespace

const char* StatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::DisabledBySetting: return "DisabledBySetting";
    case DependencyStatus::LogNotWritable: return "LogNotWritable";
    case DependencyStatus::LogFolderMissing: return "LogFolderMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

std::shared_ptr<DependencyCheck> CheckDependenciesAsync() {
  auto check = std::make_shared<Check>();
  const std::string path = S().path;
  const bool fail = S().failCheck;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser build without threads runs the check (one file open) here; its answer still waits for the next
  // frame's delivery, as on the desktop.
  check->status = RunCheck(path, fail);
  check->done = true;
#else
  Check* raw = check.get();
  check->worker = std::thread([raw, path, fail] {
    const DependencyStatus status = RunCheck(path, fail);
    std::lock_guard lock(raw->mutex);
    raw->status = status;
    raw->done = true;
  });
#endif
  S().checks.push_back(check);
  return check;
}

// Checks started before this frame are waited for (the check is one file open), so the answer always comes
// on the frame after the start and a headless run repeats exactly.
void DeliverFinishedChecks() {
  State& s = S();
  if (s.checks.empty()) return;
  JoinFinished(true);
  std::vector<std::pair<std::function<void(DependencyStatus)>, DependencyStatus>> ready;
  for (auto it = s.checks.begin(); it != s.checks.end();) {
    Check& c = **it;
    std::unique_lock lock(c.mutex);
    if (c.done && !c.worker.joinable() && c.continuation) {
      ready.emplace_back(std::move(c.continuation), c.status);
      lock.unlock();
      it = s.checks.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [fn, status] : ready) {
    if (status == DependencyStatus::Available) s.appReady = true;
    fn(status);
  }
}

void WaitForChecks() { JoinFinished(true); }

const App* DefaultApp() { return S().appReady ? &S().app : nullptr; }

void SetUserProperty(const std::string& name, const std::string& value) {
  Append(Entry{"user_property", name, "", 0, value});
}
void SetCollectionEnabled(bool enabled) { S().collection = enabled; }
bool collectionEnabled() { return S().collection; }

void LogEvent(const std::string& name) {
  if (S().collection) Append(Entry{"event", name, "", 0, ""});
}
void LogEvent(const std::string& name, const std::string& parameter, int value) {
  if (S().collection) Append(Entry{"event", name, parameter, value, ""});
}

const std::vector<Entry>& Recorded() { return S().recorded; }
int CountEvents(const std::string& name) {
  int n = 0;
  for (const Entry& e : S().recorded) n += e.kind == "event" && e.name == name;
  return n;
}

void SetLogPath(const std::string& path) { S().path = path; }
const std::string& logPath() { return S().path; }

namespace {
constexpr int kMaxLineDepth = 32;

// The deepest nesting of lists and objects in a line of JSON text, strings skipped.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

std::string LogPathBeside(const std::string& prefsPath) {
  if (prefsPath.empty() || prefsPath == ":memory:") return "";
  const std::filesystem::path p(prefsPath);
  return (p.parent_path() / "analytics_events.jsonl").string();
}

bool PrintLog(const std::string& path, std::FILE* out, std::string* error) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = path + ": is not a file (a folder or a device stands where the analytics log belongs)";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    if (error) *error = path + ": no analytics events recorded (the file does not exist or cannot be read)";
    return false;
  }
  std::string line;
  int lineNo = 0, count = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    // Our lines nest two deep; a line nested far deeper is damage, and printing it would recurse that deep.
    const nlohmann::json j = NestingDepth(line) <= kMaxLineDepth ? nlohmann::json::parse(line, nullptr, false)
                                                                 : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) {
      std::fprintf(out, "%s:%d: unreadable line skipped\n", path.c_str(), lineNo);
      continue;
    }
    ++count;
    std::fprintf(out, "%s\n", j.dump().c_str());
  }
  if (in.bad()) {
    if (error) *error = path + ":" + std::to_string(lineNo + 1) + ": read failed after " + std::to_string(count) + " entries";
    return false;
  }
  std::fprintf(out, "%d entries in %s\n", count, path.c_str());
  return true;
}

void ResetRun(bool failDependencyCheck) {
  WaitForChecks();
  State& s = S();
  const std::string path = s.path;
  s = State{};
  s.path = path;
  s.failCheck = failDependencyCheck;
  s.session = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count());
}

}  // namespace peek::Analytics
