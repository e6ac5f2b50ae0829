// Sampling: turns the events fed since the last frame into this frame's touches, keys and axes.
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/math/Scalar.h"

namespace peek::input_detail {

InputState& State() {
  static InputState state;
  return state;
}

InputState::InputState() {
  touches.reserve(kTrackedFingers);
  previous.reserve(kTrackedFingers);
  changed.reserve(kTrackedFingers);
  deferredPointers.reserve(kTrackedFingers);
}

void InputState::WarnOnce(const std::string& what, std::string_view name) {
  std::string key = what + ":" + std::string(name);
  if (warned.count(key)) return;
  warned.insert(key);
  Log::Error(what + " \"" + std::string(name) + "\" is not set up");
}

void InputState::SetAxes(std::vector<AxisDefinition> definitions) {
  axes = std::move(definitions);
  smoothed.assign(axes.size(), 0.0f);
  std::map<std::string, NamedAxis, std::less<>> fresh;
  for (std::size_t i = 0; i < axes.size(); ++i) fresh[axes[i].name].definitions.push_back(static_cast<int>(i));
  for (auto& [name, axis] : named)  // script overrides survive a reload of the configuration
    if (axis.override) fresh[name].override = axis.override;
  named = std::move(fresh);
}

void InputState::Clear() {
  pending.clear();
  held.clear();
  pressed.clear();
  released.clear();
  touches.clear();
  mouseDelta = Vec2(0.0f);
  wheel = wheelPending = 0.0f;
  std::fill(smoothed.begin(), smoothed.end(), 0.0f);
  for (auto& [name, axis] : named) axis = NamedAxis{axis.definitions, 0.0f, 0.0f, false, false, std::nullopt};
}

void InputState::Sample(float unscaledDelta) {
  ApplyEvents(unscaledDelta);
  UpdateAxes(unscaledDelta);
}

void InputState::ApplyEvents(float unscaledDelta) {
  StartSample();
  const Vec2 mouseBefore = mouse;
  for (FedEvent& e : pending) ApplyEvent(e);
  // What had to wait is what is pending now; the emptied buffer takes the next frame's deferrals.
  std::swap(pending, later);
  later.clear();
  SettleTouches(unscaledDelta);
  mouseDelta = mouse - mouseBefore;
  wheel = wheelPending;
  wheelPending = 0.0f;
}

void InputState::StartSample() {
  pressed.clear();
  released.clear();
  // Touches that ended last frame are gone; the rest start the frame unchanged.
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [](const Touch& t) {
                                 return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                               }),
                touches.end());
  previous.clear();
  for (const Touch& t : touches) previous.push_back(t.position);
  changed.assign(touches.size(), 0);
  deferredKeys.clear();
  deferredPointers.clear();
  later.clear();
}

void InputState::ApplyEvent(FedEvent& e) {
  using K = FedEvent::Kind;
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: ApplyKey(e); break;
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
    case K::PointerCancel: ApplyPointer(e); break;
    case K::MouseMove:
      mouse = e.position;
      mouseSeen = true;
      break;
    case K::Wheel: wheelPending += e.amount; break;
  }
}

// At most one press or release per key each frame; later events of that key wait for the next.
void InputState::ApplyKey(FedEvent& e) {
  const bool down = e.kind == FedEvent::Kind::KeyDown;
  if (deferredKeys.count(e.key)) {
    later.push_back(std::move(e));
    return;
  }
  const bool isHeld = held.count(e.key) > 0;
  if (isHeld == down) return;  // a repeat, or a release of a key never pressed
  if (pressed.count(e.key) || released.count(e.key)) {
    deferredKeys.insert(e.key);
    later.push_back(std::move(e));
    return;
  }
  if (down) {
    held.insert(e.key);
    pressed.insert(e.key);
  } else {
    held.erase(e.key);
    released.insert(e.key);
  }
}

int InputState::FindTouch(int fingerId) const {
  for (std::size_t i = 0; i < touches.size(); ++i)
    if (touches[i].fingerId == fingerId) return static_cast<int>(i);
  return -1;
}

void InputState::DeferPointer(FedEvent& e) {
  if (std::find(deferredPointers.begin(), deferredPointers.end(), e.id) == deferredPointers.end())
    deferredPointers.push_back(e.id);
  later.push_back(std::move(e));
}

// At most one press or release per finger each frame; later events of that finger wait for the next.
void InputState::ApplyPointer(FedEvent& e) {
  using K = FedEvent::Kind;
  if (std::find(deferredPointers.begin(), deferredPointers.end(), e.id) != deferredPointers.end()) {
    later.push_back(std::move(e));
    return;
  }
  const int i = FindTouch(e.id);
  if (e.kind == K::PointerMove) {
    if (i >= 0) touches[i].position = e.position;
    return;
  }
  if (e.kind == K::PointerDown) {
    if (i >= 0 && changed[i]) {  // lifted and put down again before one sample
      DeferPointer(e);
      return;
    }
    if (i >= 0) {
      // Still down: a lost release. Treat the press as a move rather than a second finger.
      touches[i].position = e.position;
      return;
    }
    Touch t;
    t.fingerId = e.id;
    t.phase = TouchPhase::Began;
    t.position = e.position;
    touches.push_back(t);
    previous.push_back(e.position);
    changed.push_back(1);
    return;
  }
  if (i < 0) return;  // release of a finger that is not down
  if (changed[i]) {
    DeferPointer(e);
    return;
  }
  touches[i].phase = e.kind == K::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
  if (e.kind == K::PointerUp) touches[i].position = e.position;
  changed[i] = 1;
}

// Movement and phase of the touches no event changed this frame.
void InputState::SettleTouches(float unscaledDelta) {
  for (std::size_t i = 0; i < touches.size(); ++i) {
    Touch& t = touches[i];
    // Only a touch that began in this sample has no movement yet; one that began last frame still reads
    // Began here, and its first move must count.
    const bool beganNow = changed[i] && t.phase == TouchPhase::Began;
    t.deltaPosition = beganNow ? Vec2(0.0f) : t.position - previous[i];
    t.deltaTime = unscaledDelta;
    if (!changed[i]) t.phase = t.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
  }
}

void InputState::UpdateAxes(float unscaledDelta) {
  auto isHeld = [this](const std::string& k) { return !k.empty() && held.count(k) > 0; };
  for (std::size_t i = 0; i < axes.size(); ++i) {
    const AxisDefinition& d = axes[i];
    float& v = smoothed[i];
    if (d.kind == AxisDefinition::Kind::Mouse) {
      v = (d.mouseAxis == 0 ? mouseDelta.x : d.mouseAxis == 1 ? mouseDelta.y : wheel) * d.sensitivity;
      if (d.invert) v = -v;
      continue;
    }
    float target = 0.0f;
    if (isHeld(d.positive) || isHeld(d.altPositive)) target += 1.0f;
    if (isHeld(d.negative) || isHeld(d.altNegative)) target -= 1.0f;
    if (d.invert) target = -target;
    if (target != 0.0f) {
      if (d.snap && v * target < 0.0f) v = 0.0f;
      v = MoveTowards(v, target, d.sensitivity * unscaledDelta);
    } else {
      v = MoveTowards(v, 0.0f, d.gravity * unscaledDelta);
    }
  }
  for (auto& [name, axis] : named) {
    axis.wasHeld = axis.held;
    if (axis.override) {
      axis.raw = axis.value = *axis.override;
      axis.held = *axis.override != 0.0f;
      continue;
    }
    float raw = 0.0f, value = 0.0f;
    bool anyHeld = false;
    for (int i : axis.definitions) {
      const AxisDefinition& d = axes[i];
      float r = 0.0f;
      if (d.kind == AxisDefinition::Kind::Mouse) {
        r = smoothed[i];
      } else {
        const bool pos = isHeld(d.positive) || isHeld(d.altPositive);
        const bool neg = isHeld(d.negative) || isHeld(d.altNegative);
        anyHeld = anyHeld || pos || neg;
        r = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
        if (d.invert) r = -r;
      }
      float s = std::fabs(smoothed[i]) < d.dead ? 0.0f : smoothed[i];
      if (std::fabs(r) > std::fabs(raw)) raw = r;
      if (std::fabs(s) > std::fabs(value)) value = s;
    }
    axis.raw = raw;
    axis.value = value;
    axis.held = anyHeld;
  }
}

}  // namespace peek::input_detail
