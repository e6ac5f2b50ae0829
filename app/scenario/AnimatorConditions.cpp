// Animation conditions: a parameter's value, and the current state of one layer.
#include <cstdint>

#include "app/scenario/StateConditions.h"
#include "app/scenario/StepHelpers.h"
#include "app/scenario/ValueMatch.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace peek::scenario {

namespace {
using nlohmann::json;

// The Animator of the step's object with a controller, or nullptr with a message.
const Animator* FindAnimator(const json& step, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return nullptr;
  // An object queued for destruction is treated as having no Animator, so a condition cannot hold
  // on something about to go.
  const Animator* a = obj->destroyQueued() ? nullptr : obj->GetComponent<Animator>();
  if (!a) {
    *message = "\"" + obj->name + "\" has no Animator";
    return nullptr;
  }
  // Both conditions dereference runtimeController() without a check of their own and rely on this
  // one.
  if (!a->runtimeController()) {
    *message = "the Animator on \"" + obj->name + "\" has no controller";
    return nullptr;
  }
  return a;
}

const char* TypeName(ParameterType t) {
  switch (t) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
  }
  // Reached only for a value outside the four types; the switch has no default.
  return "?";
}
}  // namespace

bool AnimatorParameterCondition(const json& step, bool* holds, std::string* message) {
  std::string name;
  if (!RequireString(step, "parameter", name, message)) return false;
  const Animator* a = FindAnimator(step, message);
  if (!a) return false;
  const AnimatorController& c = *a->runtimeController();
  const int index = c.FindParameter(std::string_view(name));
  // Must come before the cast below, which would turn a negative index into a huge one.
  if (index < 0) {
    *message = "the controller \"" + c.file + "\" has no parameter \"" + name + "\"";
    return false;
  }
  const AnimatorParameter& p = c.parameters[static_cast<std::size_t>(index)];
  json actual;
  // The JSON value takes the parameter's own kind: a number for Float and Int, true or false for
  // Bool and Trigger.
  switch (p.type) {
    case ParameterType::Float: actual = a->GetFloat(p.id); break;
    case ParameterType::Int: actual = a->GetInteger(p.id); break;
    case ParameterType::Bool:
    case ParameterType::Trigger: actual = a->GetBool(p.id); break;  // a trigger reads true while it is set
  }
  return CompareValue(step, actual, std::string(TypeName(p.type)) + " parameter \"" + name + "\"", holds, message);
}

// The return value tells whether the condition could be checked, *holds whether it is met. Another
// current state therefore gives true with *holds false, and the message names that state.
bool AnimatorStateCondition(const json& step, bool* holds, std::string* message) {
  std::string want;
  if (!RequireString(step, "state", want, message)) return false;
  const Animator* a = FindAnimator(step, message);
  if (!a) return false;
  const AnimatorController& c = *a->runtimeController();
  // Without "layer" in the step the first layer is meant.
  int layer = 0;
  if (auto it = step.find("layer"); it != step.end()) {
    if (it->is_string()) {
      layer = -1;
      // The search runs to the end, so if two layers share a name the later one is taken.
      for (std::size_t i = 0; i < c.layers.size(); ++i)
        if (c.layers[i].name == it->get_ref<const std::string&>()) layer = static_cast<int>(i);
      if (layer < 0) {
        *message = "the controller \"" + c.file + "\" has no layer \"" + it->get<std::string>() + "\"";
        return false;
      }
    } else {
      long long n = 0;
      // The INT32_MAX limit makes the later cast to int fit. Malformed puts a message here that
      // also mentions the name form.
      if (!RequireCount(step, "layer", INT32_MAX, n, message))
        return Malformed(message, "\"layer\" must be a layer's index or its name");
      // The message counts layers, not indexes: asking for index 2 of a two-layer controller says
      // it has 2 layers, not 3.
      if (n >= static_cast<long long>(c.layers.size())) {
        *message = "the controller \"" + c.file + "\" has " + std::to_string(c.layers.size()) + " layers, not " +
                   std::to_string(n + 1);
        return false;
      }
      layer = static_cast<int>(n);
    }
  }
  // info.state can be null; the condition then does not hold, whatever name is wanted.
  const AnimatorStateInfo info = a->GetCurrentStateInfo(layer);
  *holds = info.state && info.name() == want;
  if (!*holds) *message = "layer \"" + c.layers[static_cast<std::size_t>(layer)].name + "\" is in state \"" + info.name() + "\"";
  return true;
}

}  // namespace peek::scenario
