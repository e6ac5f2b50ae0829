// Range-checked reads of stored settings.
#include "platform/prefs/StoredSetting.h"

#include <cstdio>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace peek {

namespace {
// Six significant digits at most, so a float such as 0.1f prints as 0.1 and not as its long double
// expansion.
std::string Text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// One line per key and bad value for the run: some settings are read every frame.
void WarnOutOfRange(std::string_view key, const std::string& value, const std::string& range,
                    const std::string& def) {
  // Lives for the whole run. The newline keeps key and value apart, so key "a1" with value 2 and
  // key "a" with value 12 stay two entries; insert reports false for a pair already seen.
  static std::set<std::string> reported;
  if (!reported.insert(std::string(key) + '\n' + value).second) return;
  Log::Warning("prefs: stored \"" + std::string(key) + "\" " + value + " is outside " + range + "; using " + def);
}
}  // namespace

float StoredFloatSetting(std::string_view key, float defaultValue, float min, float max) {
  const PreferenceStore& store = PreferenceStore::Main();
  // A missing key is the normal case, so it gives the default without a range check or a warning.
  if (!store.HasKey(key)) return defaultValue;
  const float v = store.GetFloat(key, defaultValue);
  if (v >= min && v <= max) return v;  // false for NaN
  WarnOutOfRange(key, Text(v), Text(min) + ".." + Text(max), "the default " + Text(defaultValue));
  return defaultValue;
}

int StoredIntSetting(std::string_view key, int defaultValue, int min, int max) {
  const PreferenceStore& store = PreferenceStore::Main();
  if (!store.HasKey(key)) return defaultValue;
  const int v = store.GetInt(key, defaultValue);
  // Both ends are allowed: with 0..2, a stored 2 is returned and a stored 3 is reported and
  // replaced.
  if (v >= min && v <= max) return v;
  WarnOutOfRange(key, Text(v), Text(min) + ".." + Text(max), "the default " + Text(defaultValue));
  return defaultValue;
}

}  // namespace peek
