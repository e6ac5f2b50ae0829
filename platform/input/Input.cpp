// The readers of the sampled input.
#include "platform/input/Input.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"

namespace peek {

using input_detail::State;

namespace {

// Answers game code's questions from the shared input state. Named axes and buttons go through
// FindAxis and keys through CheckKey, and an unknown name reads as 0 or false with one error line.
// The values, held flags and key sets were settled at the last sample, so repeated calls within a
// frame agree.
const input_detail::NamedAxis* FindAxis(std::string_view name) {
  auto& s = State();
  auto it = s.named.find(name);
  if (it == s.named.end()) {
    s.WarnOnce("Input axis", name);
    return nullptr;
  }
  return &it->second;
}

bool CheckKey(std::string_view key) {
  if (IsKnownKey(key)) return true;
  State().WarnOnce("Input key", key);
  return false;
}

std::string MouseKey(int button) { return "mouse " + std::to_string(button); }

}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = State().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
               std::to_string(touches.size()) + " touches)");
    return Touch{};
  }
  return touches[index];
}

float Input::GetAxis(std::string_view name) {
  const auto* a = FindAxis(name);
  return a ? a->value : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
  const auto* a = FindAxis(name);
  return a ? a->raw : 0.0f;
}
bool Input::GetButton(std::string_view name) {
  const auto* a = FindAxis(name);
  return a && a->held;
}
bool Input::GetButtonDown(std::string_view name) {
  const auto* a = FindAxis(name);
  // Compares the last two samples, so it is true only in the frame the button goes down. With d
  // and right on one axis, pressing right while d is held is no new press.
  return a && a->held && !a->wasHeld;
}
bool Input::GetButtonUp(std::string_view name) {
  const auto* a = FindAxis(name);
  return a && !a->held && a->wasHeld;
}

bool Input::GetKey(std::string_view key) { return CheckKey(key) && State().held.count(key) > 0; }
bool Input::GetKeyDown(std::string_view key) { return CheckKey(key) && State().pressed.count(key) > 0; }
bool Input::GetKeyUp(std::string_view key) { return CheckKey(key) && State().released.count(key) > 0; }

Vec2 Input::mousePosition() { return State().mouse; }
// No name check here: a button outside 0 to 2 has no key the feed accepts, so it reads as false
// without an error line.
bool Input::GetMouseButton(int button) { return State().held.count(MouseKey(button)) > 0; }
bool Input::GetMouseButtonDown(int button) { return State().pressed.count(MouseKey(button)) > 0; }
bool Input::GetMouseButtonUp(int button) { return State().released.count(MouseKey(button)) > 0; }
float Input::mouseScrollDelta() { return State().wheel; }

}  // namespace peek
