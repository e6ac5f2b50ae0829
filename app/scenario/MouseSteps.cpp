// The scenario step that moves the mouse and works its buttons: to a screen position, or over a world point or
// a scene object as the main camera sees it now (scripts know where things are in the world, not in pixels).
#include <string>

#include "app/scenario/StepHelpers.h"
#include "app/scenario/StepRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputFeed.h"
#include "platform/render/Camera.h"

namespace peek::scenario {

namespace {

using nlohmann::json;

bool ReadVec(const json& j, std::size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool ScreenPointOf(const Vec3& world, Vec2& out, std::string* message) {
  Camera* cam = Camera::main();
  if (!cam) {
    *message = "no main camera to project the point through";
    return false;
  }
  const Vec3 s = cam->WorldToScreenPoint(world);
  if (s.z <= 0.0f) {
    *message = "the point is behind the main camera";
    return false;
  }
  out = {s.x, s.y};
  return true;
}

// {"do": "mouse", "position": [x, y]} | {"do": "mouse", "world": [x, y, z]} | {"do": "mouse", "object": "Path"}
// with optional "button": 0 left, 1 right, 2 middle, and "action": "press" | "release" (default: no button).
// Moves the mouse (seen at the next frame); an object is aimed at its world position at the time of the step.
bool MouseStep(const json& step, StepContext&, std::string* message) {
  Vec2 screen{0.0f};
  bool moves = true;
  float v[3];
  if (auto it = step.find("position"); it != step.end()) {
    if (!ReadVec(*it, 2, v)) return Malformed(message, "\"position\" must be [x, y] in pixels");
    screen = {v[0], v[1]};
  } else if (auto w = step.find("world"); w != step.end()) {
    if (!ReadVec(*w, 3, v)) return Malformed(message, "\"world\" must be [x, y, z]");
    if (!ScreenPointOf({v[0], v[1], v[2]}, screen, message)) return false;
  } else if (step.contains("object")) {
    SceneObject* o = FindObject(step, message);
    if (!o || !ScreenPointOf(o->transform().position(), screen, message)) return false;
  } else {
    moves = false;
  }
  if (moves) InputFeed::MouseMove(screen);
  if (auto b = step.find("button"); b != step.end()) {
    if (!b->is_number_integer() || b->get<int>() < 0 || b->get<int>() > 2)
      return Malformed(message, "\"button\" must be 0, 1 or 2");
    std::string action;
    if (!RequireString(step, "action", action, message)) return false;
    if (action != "press" && action != "release") return Malformed(message, "\"action\" must be press or release");
    InputFeed::MouseButton(b->get<int>(), action == "press");
  } else if (!moves) {
    return Malformed(message, "needs \"position\", \"world\", \"object\" or \"button\"");
  }
  return true;
}

}  // namespace

void RegisterMouseSteps() { RegisterStep("mouse", MouseStep); }

}  // namespace peek::scenario
