// Scenario steps on the preference store: writing a stored value before a run, and expecting one after.
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/scenario/StepHelpers.h"
#include "app/scenario/StepRegistry.h"
#include "platform/prefs/PreferenceStore.h"

namespace peek::scenario {

namespace {
using nlohmann::json;

// A stored int: a JSON whole number in the 32-bit range (4294967297 is refused, not wrapped to 1).
bool ReadStoredInt(const json& j, int* out) {
  // The JSON parser stores non-negative integers as unsigned, so 2 is handled here and -5 below.
  // Testing unsigned first also keeps values above 2^63-1 from wrapping to negative numbers in the
  // signed read.
  if (j.is_number_unsigned()) {
    if (j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)) return false;
    *out = static_cast<int>(j.get<unsigned long long>());
    return true;
  }
  // A number written with a fraction or exponent, such as 2.0, is a float to the parser and is
  // refused here.
  if (!j.is_number_integer()) return false;
  long long v = j.get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

// A stored float: finite and within a float's range.
bool ReadStoredFloat(const json& j, float* out) {
  if (!j.is_number()) return false;
  double v = j.get<double>();
  // The range is checked before the cast because converting a double beyond a float's range is
  // undefined; 1e39 is refused.
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  *out = static_cast<float>(v);
  return true;
}

// {"do": "set_pref", "key": "LevelSelection", "int": 2} (or "float", "string"; "delete": true)
bool SetPrefStep(const json& step, StepContext&, std::string* message) {
  std::string key;
  if (!RequireString(step, "key", key, message)) return false;
  PreferenceStore& p = PreferenceStore::Main();
  int i = 0;
  float f = 0.0f;
  // The first match wins: "delete", then "int", "float" and "string"; other value keys in the step
  // are ignored. A "delete" that is not a boolean makes value() throw, which the runner reports as
  // malformed.
  if (step.value("delete", false)) {
    p.DeleteKey(key);
  } else if (step.contains("int")) {
    if (!ReadStoredInt(step["int"], &i)) return Malformed(message, "\"int\" must be a whole number that fits 32 bits");
    p.SetInt(key, i);
  } else if (step.contains("float")) {
    if (!ReadStoredFloat(step["float"], &f)) return Malformed(message, "\"float\" must be a finite number that fits a float");
    p.SetFloat(key, f);
  } else if (step.contains("string") && step["string"].is_string()) {
    p.SetString(key, step["string"].get<std::string>());
  } else {
    return Malformed(message, "set_pref needs \"int\", \"float\", \"string\" or \"delete\"");
  }
  return true;
}

// {"do": "expect_pref", "key": "0UnLockLevel", "int": 1} (or "float", "string"; "absent": true)
bool ExpectPrefStep(const json& step, StepContext&, std::string* message) {
  std::string key;
  if (!RequireString(step, "key", key, message)) return false;
  PreferenceStore& p = PreferenceStore::Main();
  if (step.value("absent", false)) {
    if (!p.HasKey(key)) return true;
    *message = "\"" + key + "\" is stored";
    return false;
  }
  // Tested before any value is read, so that a getter's fallback for a missing key cannot be taken
  // for a stored value.
  if (!p.HasKey(key)) {
    *message = "\"" + key + "\" is not stored";
    return false;
  }
  int wantInt = 0;
  float wantFloat = 0.0f;
  if (step.contains("int")) {
    if (!ReadStoredInt(step["int"], &wantInt)) return Malformed(message, "\"int\" must be a whole number that fits 32 bits");
    int v = p.GetInt(key, INT32_MIN);
    if (v == wantInt) return true;
    *message = "\"" + key + "\" is " + std::to_string(v);
  } else if (step.contains("float")) {
    if (!ReadStoredFloat(step["float"], &wantFloat)) return Malformed(message, "\"float\" must be a finite number that fits a float");
    // NaN as the fallback can never match, because a comparison with NaN is false.
    float v = p.GetFloat(key, NAN);
    // The tolerance is absolute: with 0.5 wanted, a stored 0.50005 passes and 0.5002 fails.
    if (std::fabs(v - wantFloat) <= 1e-4f) return true;
    *message = "\"" + key + "\" is " + std::to_string(v);
  } else if (step.contains("string")) {
    std::string v = p.GetString(key, "");
    // get throws if "string" holds another type; the runner catches that and reports the step as
    // malformed.
    if (v == step["string"].get<std::string>()) return true;
    *message = "\"" + key + "\" is \"" + v + "\"";
  } else {
    return Malformed(message, "expect_pref needs \"int\", \"float\", \"string\" or \"absent\"");
  }
  // Reached only on a mismatch, after the branch taken has put the stored value in the message.
  return false;
}

}  // namespace

void RegisterPrefSteps() {
  RegisterStep("set_pref", SetPrefStep);
  RegisterStep("expect_pref", ExpectPrefStep);
}

}  // namespace peek::scenario
