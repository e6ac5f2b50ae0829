// Conditions on what components hold inside: an animation controller's parameters and the state of each
// of its layers, an enemy's AI variables, the value a registered method returns, and what the
// immediate-mode interface pass drew in the last frame. Each returns as Condition does.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace peek::scenario {

// "object": P, "parameter": NAME and a comparison: a bool, int, float or trigger parameter of P's Animator.
bool AnimatorParameterCondition(const nlohmann::json& step, bool* holds, std::string* message);
// "object": P, "state": NAME, optional "layer" (index or layer name, default 0): the layer's current state.
bool AnimatorStateCondition(const nlohmann::json& step, bool* holds, std::string* message);
// "object": P, "ai_variable": NAME and a comparison: one of the enemy's AI variables (its StateController's).
bool AiVariableCondition(const nlohmann::json& step, bool* holds, std::string* message);
// "object": P, "component": T, "method": M, optional "arg", and a comparison: calls M and checks its value.
bool MethodResultCondition(const nlohmann::json& step, bool* holds, std::string* message);
// "drawn": NAME (a picture's name or a label's text), optional "rect" [x, y, w, h], "count" or "absent".
bool DrawnCondition(const nlohmann::json& step, bool* holds, std::string* message);

}  // namespace peek::scenario
