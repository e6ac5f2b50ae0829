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
#include "platform/input/KeySet.h"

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

  KeySet held, pressed, released;  ///< keys this frame
  std::vector<Touch> touches;
  Vec2 mouse{0.0f};
  Vec2 mouseDelta{0.0f};
  float wheel = 0.0f;
  float wheelPending = 0.0f;
  bool mouseSeen = false;

  std::set<std::string, std::less<>> warned;  ///< names already reported as unknown

  // Room for the fingers a touch screen tracks at once, so the first touches of play allocate nothing.
  static constexpr std::size_t kTrackedFingers = 10;
  InputState();

  void SetAxes(std::vector<AxisDefinition> definitions);
  void Sample(float unscaledDelta);
  void Clear();
  // One error line per unknown name, not one per frame.
  void WarnOnce(const std::string& what, std::string_view name);

private:
  void ApplyEvents(float unscaledDelta);
  void StartSample();
  void ApplyEvent(FedEvent& e);
  void ApplyKey(FedEvent& e);
  void ApplyPointer(FedEvent& e);
  void DeferPointer(FedEvent& e);
  int FindTouch(int fingerId) const;
  void SettleTouches(float unscaledDelta);
  void UpdateAxes(float unscaledDelta);

  // Scratch of one sample, kept between frames so sampling allocates nothing once warmed up.
  std::vector<Vec2> previous;       ///< per touch: its position before this frame's events
  std::vector<char> changed;        ///< per touch: an event set its phase this frame
  KeySet deferredKeys;              ///< keys with a press or release already this frame
  std::vector<int> deferredPointers;  ///< fingers with a press or release already this frame
  std::vector<FedEvent> later;      ///< events that wait for the next frame
};

InputState& State();

}  // namespace peek::input_detail
