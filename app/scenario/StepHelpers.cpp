// Readers shared by the scenario steps.
#include "app/scenario/StepHelpers.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace peek::scenario {

using nlohmann::json;

// Reads and checks the keys of a step, filling message on failure so that a handler can simply
// return. Script mistakes go through Malformed, whose prefix the runner turns into exit code 2; an
// object or component that is not found gets a plain message and counts as an ordinary failure.
// FindTarget chains the object and component lookups.
bool Malformed(std::string* message, const std::string& text) {
  *message = "malformed: " + text;
  return false;
}

bool RequireString(const json& step, const char* key, std::string& out, std::string* message) {
  auto it = step.find(key);
  if (it == step.end() || !it->is_string()) return Malformed(message, std::string("missing string \"") + key + "\"");
  out = it->get<std::string>();
  return true;
}

bool RequireCount(const json& step, const char* key, long long max, long long& out, std::string* message) {
  auto it = step.find(key);
  // Unsigned first: a JSON integer beyond 2^63 is unsigned, and reading it as signed would wrap.
  if (it != step.end() && it->is_number_unsigned() && it->get<unsigned long long>() <= static_cast<unsigned long long>(max)) {
    out = static_cast<long long>(it->get<unsigned long long>());
    return true;
  }
  // is_number_integer is also true for unsigned values, so those are excluded here. A parsed -1
  // fails the sign test, and 3.0 fails both branches because it is a float.
  if (it != step.end() && it->is_number_integer() && !it->is_number_unsigned() && it->get<long long>() >= 0 &&
      it->get<long long>() <= max) {
    out = it->get<long long>();
    return true;
  }
  return Malformed(message, std::string("\"") + key + "\" must be a whole number in 0.." + std::to_string(max));
}

SceneObject* FindObject(const json& step, std::string* message) {
  std::string path;
  if (!RequireString(step, "object", path, message)) return nullptr;
  SceneObject* obj = World::Get().FindIncludingInactive(path);
  if (!obj) *message = "no object \"" + path + "\"";
  return obj;
}

Component* FindComponentByName(SceneObject& obj, const std::string& type) {
  // An object waiting to be destroyed is treated as having no components.
  if (obj.destroyQueued()) return nullptr;
  // The first match in component order wins, and components without type information are skipped.
  for (const auto& c : obj.components())
    if (c->typeInfo() && c->typeInfo()->name == type) return c.get();
  return nullptr;
}

Component* FindTarget(const json& step, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return nullptr;
  std::string type;
  if (!RequireString(step, "component", type, message)) return nullptr;
  Component* c = FindComponentByName(*obj, type);
  if (!c) *message = "\"" + obj->name + "\" has no " + type;
  return c;
}

}  // namespace peek::scenario
