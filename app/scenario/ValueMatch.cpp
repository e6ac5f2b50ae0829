// Value comparisons shared by the conditions.
#include "app/scenario/ValueMatch.h"

#include <cmath>

#include "app/scenario/StepHelpers.h"

namespace peek::scenario {

namespace {
using nlohmann::json;

// JSON has no infinities: a script writes them "inf" and "-inf", and the no-point vector "no point".
bool InfinityMatches(const json& actual, const json& expected) {
  if (!actual.is_number() || !expected.is_string()) return false;
  const double v = actual.get<double>();
  const std::string& s = expected.get_ref<const std::string&>();
  return (s == "inf" && v == INFINITY) || (s == "-inf" && v == -INFINITY);
}
}  // namespace

bool Matches(const json& actual, const json& expected, double tolerance) {
  // The recursive call takes the list branch below, so only a list of exactly three positive
  // infinities matches; a list with one finite element does not.
  if (expected.is_string() && expected.get_ref<const std::string&>() == "no point")
    return Matches(actual, json::array({"inf", "inf", "inf"}), tolerance);
  // Has to come before the exact comparison at the end, where a number never equals the string
  // "inf".
  if (InfinityMatches(actual, expected)) return true;
  // The limit is inclusive: with a tolerance of 0.5, 2.5 matches 3 but 2.4 does not.
  if (actual.is_number() && expected.is_number())
    return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
      if (!Matches(actual[i], expected[i], tolerance)) return false;
    return true;
  }
  // Objects land here whole, so numbers inside them must be equal exactly; the tolerance does not
  // reach them.
  return actual == expected;
}

bool ReadTolerance(const json& step, double fallback, double* tolerance, std::string* message) {
  *tolerance = fallback;
  auto it = step.find("tolerance");
  if (it == step.end()) return true;
  // The negated form also turns away NaN, which a plain "< 0" test would let through.
  if (!it->is_number() || !(it->get<double>() >= 0.0)) return Malformed(message, "\"tolerance\" must be a number >= 0");
  *tolerance = it->get<double>();
  return true;
}

// The return value says whether the step is well formed, and *holds whether the value is within
// bounds: a failed bound still returns true.
bool Bounds(const json& step, double actual, bool* holds, std::string* message, const std::string& what) {
  bool any = false;
  *holds = true;
  for (const char* key : {"at_least", "at_most"}) {
    auto it = step.find(key);
    if (it == step.end()) continue;
    if (!it->is_number()) return Malformed(message, std::string("\"") + key + "\" must be a number");
    any = true;
    double bound = it->get<double>();
    // The fourth character tells the keys apart: 'l' in "at_least", 'm' in "at_most". Both bounds
    // are inclusive, and a step may give both to form a range.
    bool ok = key[3] == 'l' ? actual >= bound : actual <= bound;
    if (!ok) {
      *holds = false;
      *message = what + " is " + json(actual).dump() + ", expected " + (key[3] == 'l' ? "at least " : "at most ") +
                 it->dump();
    }
  }
  if (!any) return Malformed(message, what + ": expected \"at_least\" or \"at_most\"");
  return true;
}

bool CompareValue(const json& step, const json& actual, const std::string& what, bool* holds, std::string* message) {
  double tolerance = 0.0;
  // Read before the kind of comparison is chosen, so a malformed tolerance fails a bounds step
  // too, though Bounds makes no use of it.
  if (!ReadTolerance(step, 1e-4, &tolerance, message)) return false;
  // The first key found decides: beside "equals", a "differs_from" or a bound is ignored.
  if (step.contains("equals")) {
    *holds = Matches(actual, step["equals"], tolerance);
    if (!*holds) *message = what + " is " + actual.dump() + ", expected " + step["equals"].dump();
    return true;
  }
  if (step.contains("differs_from")) {
    *holds = !Matches(actual, step["differs_from"], tolerance);
    if (!*holds) *message = what + " is " + actual.dump() + ", expected anything else";
    return true;
  }
  const bool bounded = step.contains("at_least") || step.contains("at_most");
  if (!bounded)
    return Malformed(message, "expected \"equals\", \"differs_from\", \"at_least\" or \"at_most\" for the " + what);
  // Must precede the get<double>() below, which throws on a string, list or object.
  if (!actual.is_number())
    return Malformed(message, "\"at_least\" and \"at_most\" need a number; the " + what + " is " + actual.dump());
  return Bounds(step, actual.get<double>(), holds, message, what);
}

}  // namespace peek::scenario
