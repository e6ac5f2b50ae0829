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
  pressed.clear();
  released.clear();
  // Touches that ended last frame are gone; the rest start the frame unchanged.
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [](const Touch& t) {
                                 return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                               }),
                touches.end());
  std::vector<Vec2> previous;
  previous.reserve(touches.size());
  for (const Touch& t : touches) previous.push_back(t.position);
  std::vector<bool> changed(touches.size(), false);  // a touch's phase was set by an event this frame

  // At most one press or release per key and per finger each frame; later events wait for the next.
  std::set<std::string, std::less<>> deferredKeys;
  std::set<int> deferredPointers;
  std::vector<FedEvent> later;
  const Vec2 mouseBefore = mouse;
  auto findTouch = [this](int id) -> int {
    for (std::size_t i = 0; i < touches.size(); ++i)
      if (touches[i].fingerId == id) return static_cast<int>(i);
    return -1;
  };

  for (FedEvent& e : pending) {
    using K = FedEvent::Kind;
    switch (e.kind) {
      case K::KeyDown:
      case K::KeyUp: {
        const bool down = e.kind == K::KeyDown;
        if (deferredKeys.count(e.key)) {
          later.push_back(std::move(e));
          break;
        }
        const bool isHeld = held.count(e.key) > 0;
        if (isHeld == down) break;  // a repeat, or a release of a key never pressed
        if (pressed.count(e.key) || released.count(e.key)) {
          deferredKeys.insert(e.key);
          later.push_back(std::move(e));
          break;
        }
        if (down) {
          held.insert(e.key);
          pressed.insert(e.key);
        } else {
          held.erase(e.key);
          released.insert(e.key);
        }
        break;
      }
      case K::PointerDown:
      case K::PointerMove:
      case K::PointerUp:
      case K::PointerCancel: {
        if (deferredPointers.count(e.id)) {
          later.push_back(std::move(e));
          break;
        }
        const int i = findTouch(e.id);
        if (e.kind == K::PointerMove) {
          if (i >= 0) touches[i].position = e.position;
          break;
        }
        if (e.kind == K::PointerDown) {
          if (i >= 0 && changed[i]) {  // lifted and put down again before one sample
            deferredPointers.insert(e.id);
            later.push_back(std::move(e));
            break;
          }
          if (i >= 0) {
            // Still down: a lost release. Treat the press as a move rather than a second finger.
            touches[i].position = e.position;
            break;
          }
          Touch t;
          t.fingerId = e.id;
          t.phase = TouchPhase::Began;
          t.position = e.position;
          touches.push_back(t);
          previous.push_back(e.position);
          changed.push_back(true);
          break;
        }
        if (i < 0) break;  // release of a finger that is not down
        if (changed[i]) {
          deferredPointers.insert(e.id);
          later.push_back(std::move(e));
          break;
        }
        touches[i].phase = e.kind == K::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
        if (e.kind == K::PointerUp) touches[i].position = e.position;
        changed[i] = true;
        break;
      }
      case K::MouseMove:
        mouse = e.position;
        mouseSeen = true;
        break;
      case K::Wheel:
        wheelPending += e.amount;
        break;
    }
  }
  pending = std::move(later);

  for (std::size_t i = 0; i < touches.size(); ++i) {
    Touch& t = touches[i];
    // Only a touch that began in this sample has no movement yet; one that began last frame still reads
    // Began here, and its first move must count.
    const bool beganNow = changed[i] && t.phase == TouchPhase::Began;
    t.deltaPosition = beganNow ? Vec2(0.0f) : t.position - previous[i];
    t.deltaTime = unscaledDelta;
    if (!changed[i]) t.phase = t.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
  }
  mouseDelta = mouse - mouseBefore;
  wheel = wheelPending;
  wheelPending = 0.0f;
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
