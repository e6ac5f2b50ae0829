// The range of values a numeric field accepts, declared once with the field in its describe function:
//   t.Field("viewRadius", &StateController::viewRadius).Range(0, 50)
//   r.Field("cost", &GunData::cost).Range(0, kNoLimit)
// Content, records, AI assets and scripts are checked against it as they are read; a value outside refuses
// the file whole, with one line naming the file, the place and the field.
#pragma once

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"

namespace peek {

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct FieldRange {
  double min = -kNoLimit;
  double max = kNoLimit;
  bool aboveMin = false;  ///< min itself is outside: a length or a time that must be more than 0

  bool Contains(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
  // "0..50", ">= 0", "> 0", "<= 1" or "> 0 and <= 5": how error lines state the range.
  std::string Text() const;
  // A number, or every number of a list (a vector's components), must lie inside. Other kinds pass here:
  // the field's own reader refuses them with its type error. False with ctx's error set.
  bool Check(const nlohmann::json& j, LoadContext& ctx) const;
};

}  // namespace peek
