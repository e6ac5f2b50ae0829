// Conditions that "expect" and "until" test: a field's value, an object's activity, position, rotation,
// children or absence, a component's enabled flag, the time scale, a log line, sounds played (and their
// order); the conditions on what components hold inside are in StateConditions.h.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace peek::scenario {

// Evaluates the step's condition; *holds tells whether it holds now, and *message why not.
// Returns false when the step cannot be evaluated (malformed, or a missing object).
bool Condition(const nlohmann::json& step, bool* holds, std::string* message);

// Every log line since the runner started (or the last "clear_log").
LogCapture& ScriptLog();

// Sounds count from this sequence on ("clear_sounds" moves it to the next sound).
void ForgetSoundsSoFar();
// Sounds recorded since the last ForgetSoundsSoFar whose clip is `clip` (a content path, a file name with
// or without its extension), optionally within `within` metres of `near` when near is given.
int CountSounds(const std::string& clip, const float* near, double within);

}  // namespace peek::scenario
