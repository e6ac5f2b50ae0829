// The named axes and buttons of content/input.json:
//   {"axes": [{"name": "Horizontal", "positive": "d", "negative": "a", "altPositive": "right",
//              "altNegative": "left", "gravity": 3, "sensitivity": 3, "snap": true},
//             {"name": "Mouse X", "type": "mouse", "axis": 0, "sensitivity": 0.1},
//             {"name": "Fire1", "positive": "left ctrl", "altPositive": "mouse 0"}]}
// A button is an axis with only positive keys. Several entries may share a name; the one furthest
// from zero wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace peek {

struct AxisDefinition {
  enum class Kind { Keys, Mouse };
  std::string name;
  Kind kind = Kind::Keys;
  std::string positive, negative, altPositive, altNegative;  ///< key names; empty: none
  float gravity = 3.0f;      ///< units per second back to 0 once released. [>= 0]
  float sensitivity = 3.0f;  ///< keys: units per second toward the target; mouse: value per pixel. [>= 0]
  float dead = 0.001f;       ///< values smaller than this read as 0. [0, 1]
  bool snap = false;         ///< keys: reversing direction jumps to 0 first
  bool invert = false;
  int mouseAxis = 0;         ///< 0 horizontal, 1 vertical, 2 wheel
};

// Reads the configuration; false with "file: place: problem" in *error (the caller keeps what it had).
bool ParseInputConfig(const nlohmann::json& j, const std::string& file, std::vector<AxisDefinition>& out,
                      std::string* error);

// Key names the input knows ("a".."z", "0".."9", "space", ..., "mouse 0".."mouse 2").
bool IsKnownKey(std::string_view key);

}  // namespace peek
