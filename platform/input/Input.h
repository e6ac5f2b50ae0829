// What game code reads of the input: touches with their phases, named axes and buttons (configured in
// content/input.json), keys and the mouse. Everything is sampled once per frame, before the update hooks,
// so every reader sees the same values for the whole frame.
#pragma once

#include <string_view>

#include "platform/math/Types.h"

namespace peek {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.0f};       ///< pixels, origin bottom-left
  Vec2 deltaPosition{0.0f};  ///< pixels moved since the last frame
  float deltaTime = 0.0f;    ///< seconds since the last frame
  int tapCount = 1;
};

class Input {
public:
  static int touchCount();
  // Touch `index` in the order the fingers went down; a default touch with an error line when out of range.
  static Touch GetTouch(int index);

  // Smoothed value of a named axis in [-1, 1] for keys (mouse axes: pixels times sensitivity).
  static float GetAxis(std::string_view name);
  // Unsmoothed: -1, 0 or 1 for keys.
  static float GetAxisRaw(std::string_view name);
  // A named button is held when any key of its axis is held (or a script holds the axis off zero).
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);

  static Vec2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float mouseScrollDelta();
};

}  // namespace peek
