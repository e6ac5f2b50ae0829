// Scenario steps that talk to components by name: sending a named message with an argument, and forgetting
// the sounds played so far.
//   {"do": "send", "object": "Enemy 1/Body", "message": "HitCallback", "upwards": true,
//    "arg": {"location": [0, 1, 5], "direction": [0, 0, 1], "damage": 40, "bodyPart": "Enemy 1/Body"}}
//   {"do": "clear_sounds"}
#include <any>

#include "app/scenario/Conditions.h"
#include "app/scenario/StepHelpers.h"
#include "app/scenario/StepRegistry.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace peek::scenario {

namespace {
using nlohmann::json;

// The first method named `message` that the message would reach, to read the argument with its type.
const MethodInfo* FirstReceiver(SceneObject& obj, const std::string& message, bool upwards) {
  for (const Transform* t = &obj.transform(); t; t = upwards ? t->parent() : nullptr) {
    for (const auto& c : t->owner().components())
      if (const TypeInfo* type = c->typeInfo())
        if (const MethodInfo* m = type->FindMethod(message)) return m;
  }
  return nullptr;
}

bool SendStep(const json& step, StepContext&, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  std::string name;
  if (!RequireString(step, "message", name, message)) return false;
  bool upwards = false, optional = false;
  for (auto [key, flag] : {std::pair{"upwards", &upwards}, std::pair{"optional", &optional}}) {
    if (!step.contains(key)) continue;
    if (!step[key].is_boolean()) return Malformed(message, std::string("\"") + key + "\" must be true or false");
    *flag = step[key].get<bool>();
  }
  long long wantReceivers = -1;
  if (step.contains("receivers") && !RequireCount(step, "receivers", 1 << 20, wantReceivers, message)) return false;

  std::any arg;
  if (step.contains("arg")) {
    const MethodInfo* m = FirstReceiver(*obj, name, upwards);
    if (!m) {
      if (optional || wantReceivers == 0) return true;
      *message = "nothing on \"" + obj->name + "\"" + (upwards ? " or its parents" : "") + " receives \"" + name + "\"";
      return false;
    }
    if (m->arity == 0) return Malformed(message, "\"" + name + "\" takes no argument");
    if (!m->argFromJson(step["arg"], arg)) return Malformed(message, "\"arg\" does not fit " + m->argType);
  }
  World& w = World::Get();
  const SendOptions options = optional ? SendOptions::DontRequireReceiver : SendOptions::RequireReceiver;
  const int calls = upwards ? w.SendMessageUpwards(*obj, name, arg, options) : w.SendMessage(*obj, name, arg, options);
  if (wantReceivers >= 0 && calls != wantReceivers) {
    *message = "\"" + name + "\" reached " + std::to_string(calls) + " receivers, expected " +
               std::to_string(wantReceivers);
    return false;
  }
  if (calls == 0 && !optional && wantReceivers < 0) {
    *message = "\"" + name + "\" has no receiver on \"" + obj->name + "\"" + (upwards ? " or its parents" : "");
    return false;
  }
  return true;
}
}  // namespace

void RegisterMessageSteps() {
  RegisterStep("send", SendStep);
  RegisterStep("clear_sounds", [](const json&, StepContext&, std::string*) {
    ForgetSoundsSoFar();
    return true;
  });
}

}  // namespace peek::scenario
