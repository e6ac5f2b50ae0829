// The feed queues events; the input service applies them at the next sample.
#include "platform/input/InputFeed.h"

#include <string>

#include "platform/input/InputState.h"

namespace peek::InputFeed {

using input_detail::FedEvent;
using input_detail::State;

namespace {
// Records input for the next sample instead of acting on it. Pointer, key, mouse and wheel calls
// become FedEvents in the shared pending list, which the sample applies in the order they came.
// SetAxisOverride and ClearAll skip the list and change the state at once.
void Push(FedEvent e) { State().pending.push_back(std::move(e)); }

FedEvent Pointer(FedEvent::Kind kind, int id, Vec2 p) {
  FedEvent e;
  e.kind = kind;
  e.id = id;
  e.position = p;
  return e;
}

void Key(FedEvent::Kind kind, std::string_view key) {
  if (!IsKnownKey(key)) {
    State().WarnOnce("Input key", key);
    return;
  }
  FedEvent e;
  e.kind = kind;
  // The event outlives this call, so it must own the name; the view may point at a temporary, as
  // it does from MouseButton.
  e.key = std::string(key);
  Push(std::move(e));
}
}  // namespace

void PointerDown(int id, Vec2 pixelPos) { Push(Pointer(FedEvent::Kind::PointerDown, id, pixelPos)); }
void PointerMove(int id, Vec2 pixelPos) { Push(Pointer(FedEvent::Kind::PointerMove, id, pixelPos)); }
void PointerUp(int id, Vec2 pixelPos) { Push(Pointer(FedEvent::Kind::PointerUp, id, pixelPos)); }
void PointerCancel(int id) { Push(Pointer(FedEvent::Kind::PointerCancel, id, Vec2(0.0f))); }
void KeyDown(std::string_view key) { Key(FedEvent::Kind::KeyDown, key); }
void KeyUp(std::string_view key) { Key(FedEvent::Kind::KeyUp, key); }
void MouseMove(Vec2 pixelPos) { Push(Pointer(FedEvent::Kind::MouseMove, 0, pixelPos)); }

void MouseButton(int button, bool down) {
  if (button < 0 || button > 2) return;  // other buttons have no name
  Key(down ? FedEvent::Kind::KeyDown : FedEvent::Kind::KeyUp, "mouse " + std::to_string(button));
}

void MouseWheel(float delta) {
  FedEvent e;
  e.kind = FedEvent::Kind::Wheel;
  e.amount = delta;
  Push(std::move(e));
}

void SetAxisOverride(std::string_view axis, std::optional<float> value) {
  auto& named = State().named;
  auto it = named.find(axis);
  if (it == named.end()) {
    // Clearing an override on an unknown axis must not create the axis. A value does create one,
    // with no definitions, so a script can drive an axis the configuration lacks.
    if (!value) return;
    it = named.emplace(std::string(axis), input_detail::NamedAxis{}).first;
  }
  it->second.override = value;
}

void ClearAll() { State().Clear(); }

}  // namespace peek::InputFeed
