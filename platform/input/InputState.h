// Internal: the input state shared by the feed, the sampler and the readers. Not for game code.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputConfig.h"

namespace peek::input_detail {

struct FedEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, MouseMove, Wheel };
  Kind kind = Kind::KeyDown;
  int id = 0;
  std::string key;
  Vec2 position{0.0f};
  float amount = 0.0f;
};

struct NamedAxis {
  std::vector<int> definitions;  ///< indices into InputState::axes
  float raw = 0.0f;
  float value = 0.0f;
  bool held = false;
  bool wasHeld = false;
  std::optional<float> override;
};

struct InputState {
  std::vector<FedEvent> pending;

  std::vector<AxisDefinition> axes;
  std::vector<float> smoothed;  ///< per definition
  std::map<std::string, NamedAxis, std::less<>> named;

  std::set<std::string, std::less<>> held, pressed, released;  ///< keys this frame
  std::vector<Touch> touches;
  Vec2 mouse{0.0f};
  Vec2 mouseDelta{0.0f};
  float wheel = 0.0f;
  float wheelPending = 0.0f;
  bool mouseSeen = false;

  std::set<std::string, std::less<>> warned;  ///< names already reported as unknown

  void SetAxes(std::vector<AxisDefinition> definitions);
  void Sample(float unscaledDelta);
  void Clear();
  // One error line per unknown name, not one per frame.
  void WarnOnce(const std::string& what, std::string_view name);

private:
  void ApplyEvents(float unscaledDelta);
  void UpdateAxes(float unscaledDelta);
};

InputState& State();

}  // namespace peek::input_detail
