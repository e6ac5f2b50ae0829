// Small readers shared by the scenario steps: required keys, objects and components by path, and the
// "malformed:" message that makes the runner exit 2 instead of 1.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace peek {
class Component;
class SceneObject;
}  // namespace peek

namespace peek::scenario {

// Sets "malformed: text" and returns false.
bool Malformed(std::string* message, const std::string& text);
bool RequireString(const nlohmann::json& step, const char* key, std::string& out, std::string* message);
// A non-negative whole number no larger than max; anything else is malformed.
bool RequireCount(const nlohmann::json& step, const char* key, long long max, long long& out, std::string* message);
// The object at the step's "object" path (inactive objects too), or nullptr with a message.
SceneObject* FindObject(const nlohmann::json& step, std::string* message);
// The component of registered type `type` on obj, or nullptr.
Component* FindComponentByName(SceneObject& obj, const std::string& type);
// The component named by the step's "object" and "component", or nullptr with a message.
Component* FindTarget(const nlohmann::json& step, std::string* message);

}  // namespace peek::scenario
