// The value a registered method returns, called when the condition is tested (each frame of an "until").
#include <any>

#include "app/scenario/StateConditions.h"
#include "app/scenario/StepHelpers.h"
#include "app/scenario/ValueMatch.h"
#include "platform/core/TypeRegistry.h"

namespace peek::scenario {

using nlohmann::json;

// Looks up the component and method by name, turns the optional "arg" into the method's argument
// type, calls the method and passes its JSON result to CompareValue. Each early false return
// leaves a message and does not touch holds.
bool MethodResultCondition(const json& step, bool* holds, std::string* message) {
  Component* c = FindTarget(step, message);
  if (!c) return false;
  std::string name;
  if (!RequireString(step, "method", name, message)) return false;
  // No null check on typeInfo() here: FindTarget only returns components that have type
  // information, since it matches on the type's name.
  const MethodInfo* m = c->typeInfo()->FindMethod(name);
  if (!m) {
    *message = c->typeInfo()->name + " has no method \"" + name + "\"";
    return false;
  }
  if (!m->callForValue) return Malformed(message, c->typeInfo()->name + "." + name + " returns nothing to check");
  std::any arg;
  if (step.contains("arg") && !m->argFromJson(step["arg"], arg))
    return Malformed(message, "\"arg\" does not fit " + m->argType);
  json result;
  // A null argument pointer tells the method that the step gave no "arg".
  if (!m->callForValue(*c, step.contains("arg") ? &arg : nullptr, result))
    return Malformed(message, c->typeInfo()->name + "." + name + " needs an argument of type " + m->argType);
  return CompareValue(step, result, c->typeInfo()->name + "." + name + "'s " + m->resultType, holds, message);
}

}  // namespace peek::scenario
