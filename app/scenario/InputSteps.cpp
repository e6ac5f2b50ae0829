// Scenario steps that feed input: touches, drags, keys and axes. Fed input becomes visible at the next
// frame's input sample, so a step that feeds input is normally followed by an "advance".
#include <string>

#include "app/scenario/StepRegistry.h"
#include "platform/input/InputFeed.h"

namespace peek::scenario {

namespace {

using nlohmann::json;

bool MalformedInput(std::string* message, const std::string& text) {
  *message = "malformed: " + text;
  return false;
}

bool ReadPoint(const json& step, const char* key, Vec2& out, std::string* message) {
  auto it = step.find(key);
  if (it == step.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return MalformedInput(message, std::string("\"") + key + "\" must be [x, y] in pixels");
  out = Vec2((*it)[0].get<float>(), (*it)[1].get<float>());
  return true;
}

bool ReadString(const json& step, const char* key, std::string& out, std::string* message) {
  auto it = step.find(key);
  if (it == step.end() || !it->is_string()) return MalformedInput(message, std::string("missing string \"") + key + "\"");
  out = it->get<std::string>();
  return true;
}

// {"do": "touch", "phase": "began|moved|stationary|ended|canceled", "id": 0, "position": [x, y]}
// Feeds one pointer event for finger `id` (default 0) at `position` (pixels, origin bottom-left; not
// needed for "canceled"). "stationary" feeds nothing: a finger that does not move reads as stationary
// by itself. Seen at the next frame.
bool TouchStep(const json& step, StepContext&, std::string* message) {
  std::string phase;
  if (!ReadString(step, "phase", phase, message)) return false;
  int id = 0;
  if (auto it = step.find("id"); it != step.end()) {
    if (!it->is_number_integer()) return MalformedInput(message, "\"id\" must be an integer");
    id = it->get<int>();
  }
  if (phase == "stationary") return true;
  if (phase == "canceled") {
    InputFeed::PointerCancel(id);
    return true;
  }
  Vec2 p;
  if (!ReadPoint(step, "position", p, message)) return false;
  if (phase == "began") InputFeed::PointerDown(id, p);
  else if (phase == "moved") InputFeed::PointerMove(id, p);
  else if (phase == "ended") InputFeed::PointerUp(id, p);
  else return MalformedInput(message, "unknown phase \"" + phase + "\"");
  return true;
}

// {"do": "drag", "from": [x, y], "to": [x, y], "frames": N, "id": 0}
// A finger goes down at `from` (one frame: Began), moves in a straight line to `to` over N frames
// (default 10; one Moved frame each), and lifts at `to` (one frame: Ended). Advances N + 2 frames.
bool DragStep(const json& step, StepContext& ctx, std::string* message) {
  Vec2 from, to;
  if (!ReadPoint(step, "from", from, message) || !ReadPoint(step, "to", to, message)) return false;
  int frames = 10, id = 0;
  if (auto it = step.find("frames"); it != step.end()) {
    if (!it->is_number_integer() || it->get<int>() < 1) return MalformedInput(message, "\"frames\" must be an integer >= 1");
    frames = it->get<int>();
  }
  if (auto it = step.find("id"); it != step.end()) {
    if (!it->is_number_integer()) return MalformedInput(message, "\"id\" must be an integer");
    id = it->get<int>();
  }
  InputFeed::PointerDown(id, from);
  ctx.advance(1);
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    InputFeed::PointerMove(id, from + (to - from) * t);
    ctx.advance(1);
  }
  InputFeed::PointerUp(id, to);
  ctx.advance(1);
  return true;
}

// {"do": "key", "key": "space", "action": "press|release|tap"}
// "press" holds the key down from the next frame, "release" lets it go, "tap" presses it for exactly
// one frame (advances that frame; the release is seen on the frame after). Key names as the desktop
// host sends them: "a".."z", "0".."9", "space", "escape", "return", "left shift", "up", ...
bool KeyStep(const json& step, StepContext& ctx, std::string* message) {
  std::string key, action = "tap";
  if (!ReadString(step, "key", key, message)) return false;
  if (step.contains("action") && !ReadString(step, "action", action, message)) return false;
  if (action == "press") {
    InputFeed::KeyDown(key);
  } else if (action == "release") {
    InputFeed::KeyUp(key);
  } else if (action == "tap") {
    InputFeed::KeyDown(key);
    ctx.advance(1);
    InputFeed::KeyUp(key);
  } else {
    return MalformedInput(message, "unknown action \"" + action + "\" (press, release or tap)");
  }
  return true;
}

// {"do": "axis", "name": "Horizontal", "value": 1.0}
// Holds the named axis (raw and smoothed alike; a button reads held while it is not 0) at `value` from
// the next frame until another "axis" step changes it; "value": null gives the axis back to its keys.
bool AxisStep(const json& step, StepContext&, std::string* message) {
  std::string name;
  if (!ReadString(step, "name", name, message)) return false;
  auto it = step.find("value");
  if (it == step.end() || !(it->is_number() || it->is_null()))
    return MalformedInput(message, "\"value\" must be a number or null");
  if (it->is_null()) InputFeed::SetAxisOverride(name, std::nullopt);
  else InputFeed::SetAxisOverride(name, it->get<float>());
  return true;
}

}  // namespace

void RegisterInputSteps() {
  RegisterStep("touch", TouchStep);
  RegisterStep("drag", DragStep);
  RegisterStep("key", KeyStep);
  RegisterStep("axis", AxisStep);
}

}  // namespace peek::scenario
