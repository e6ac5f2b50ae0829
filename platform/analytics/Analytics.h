// The analytics service the game reports to: a dependency check that runs off the main thread and
// answers on it, user properties, a collection switch, and events by name (optionally with one integer
// parameter). Everything is written to a local event log (JSON lines beside the preference store);
// nothing leaves the machine. `peekshot --analytics-events` prints the log.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace peek::Analytics {

// Result of the dependency check: 0 is usable, anything else is not.
enum class DependencyStatus {
  Available = 0,
  DisabledBySetting = 1,  ///< app_settings.json asks the check to fail ("analytics": {"failDependencyCheck": true})
  LogNotWritable = 2,     ///< the event log cannot be opened for appending
  LogFolderMissing = 3,   ///< the event log's folder does not exist and cannot be made
  UnavailableOther = 7,
};
const char* StatusName(DependencyStatus s);

// The service's predefined names.
inline constexpr const char* kLoginEvent = "login";
inline constexpr const char* kSignUpMethodProperty = "sign_up_method";
inline constexpr const char* kAdPersonalizationProperty = "allow_ad_personalization_signals";

// A check in flight. The continuation runs on the main thread at the start of the next frame; the check
// works on its own thread meanwhile, and the next frame waits for it if it has not finished.
class DependencyCheck {
public:
  virtual ~DependencyCheck() = default;
  virtual void ThenOnMainThread(std::function<void(DependencyStatus)> continuation) = 0;
};
// Starts the check on a worker thread.
std::shared_ptr<DependencyCheck> CheckDependenciesAsync();

// The service's application object, which exists once a check succeeded.
struct App {
  std::string name = "default";
};
const App* DefaultApp();

void SetUserProperty(const std::string& name, const std::string& value);
void SetCollectionEnabled(bool enabled);
bool collectionEnabled();
// Events are kept only while collection is enabled.
void LogEvent(const std::string& name);
void LogEvent(const std::string& name, const std::string& parameter, int value);

// One entry of the log.
struct Entry {
  std::string kind;  ///< "event" or "user_property"
  std::string name;
  std::string parameter;  ///< events with a parameter
  int value = 0;
  std::string text;  ///< user properties
};
// What this run recorded, oldest first.
const std::vector<Entry>& Recorded();
int CountEvents(const std::string& name);

// Where the log goes: "" keeps it in memory only (tests, --prefs :memory:). Kept across InitPlatform.
void SetLogPath(const std::string& path);
const std::string& logPath();
// The log file beside a preference store file; "" for an in-memory store.
std::string LogPathBeside(const std::string& prefsPath);
// Writes the log at `path` as readable lines; false with one line in *error when it cannot be read.
bool PrintLog(const std::string& path, std::FILE* out, std::string* error);

// Blocks until every check started so far has finished its work (their continuations still wait for
// the next frame). For tests and shutdown.
void WaitForChecks();
// Waits for the checks started so far and runs their continuations (the service calls it once per frame).
void DeliverFinishedChecks();
// Forgets this run's records, checks and state; `failDependencyCheck` forces every check to fail.
void ResetRun(bool failDependencyCheck);

}  // namespace peek::Analytics
