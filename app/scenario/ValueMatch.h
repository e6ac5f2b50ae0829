// Comparing a value read from the game (a field, an animation parameter, an AI variable, what a method
// returned) with what a step expects: "equals", "differs_from", "at_least" / "at_most", "tolerance".
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace peek::scenario {

// Numbers within tolerance, lists element by element, "inf" / "-inf" for infinities and "no point" for the
// no-point vector; everything else exactly.
bool Matches(const nlohmann::json& actual, const nlohmann::json& expected, double tolerance);
// The step's "tolerance" (>= 0), or fallback when it has none; false (malformed) otherwise.
bool ReadTolerance(const nlohmann::json& step, double fallback, double* tolerance, std::string* message);
// "at_least" / "at_most" against a number; `what` names the value in the message.
bool Bounds(const nlohmann::json& step, double actual, bool* holds, std::string* message, const std::string& what);
// The whole comparison: one of "equals", "differs_from", "at_least" / "at_most" must be given. `what` names
// the value ("field", "parameter \"Aim\"") in the message when it does not hold.
bool CompareValue(const nlohmann::json& step, const nlohmann::json& actual, const std::string& what, bool* holds,
                  std::string* message);

}  // namespace peek::scenario
