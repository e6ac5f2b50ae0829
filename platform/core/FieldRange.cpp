// Range checks of numeric fields as content is read.
#include "platform/core/FieldRange.h"

#include <cmath>
#include <cstdio>

namespace peek {

namespace {
// Tests a JSON number, or each number in an array, against the range, and on failure reports the
// field, the offending value and the range as text. Bounds print through %g, so 50.0 reads as 50.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

std::string FieldRange::Text() const {
  const bool low = std::isfinite(min), high = std::isfinite(max);
  // An infinite min leaves nothing to print, so aboveMin matters here only with a finite one.
  if (aboveMin && low) return "> " + Number(min) + (high ? " and <= " + Number(max) : std::string());
  if (low && high) return Number(min) + ".." + Number(max);
  if (low) return ">= " + Number(min);
  if (high) return "<= " + Number(max);
  return "any number";
}

bool FieldRange::Check(const nlohmann::json& j, LoadContext& ctx) const {
  const std::string field = ctx.place.empty() ? std::string("value") : "\"" + ctx.place.back() + "\"";
  if (j.is_number()) {
    if (Contains(j.get<double>())) return true;
    return ctx.Fail(field + " " + j.dump() + " is out of its range " + Text());
  }
  if (j.is_array()) {
    // Stops at the first number outside: [1, 99] against 0..50 reports component 1. An empty array
    // passes.
    for (std::size_t i = 0; i < j.size(); ++i)
      if (j[i].is_number() && !Contains(j[i].get<double>()))
        return ctx.Fail(field + " component " + std::to_string(i) + " (" + j[i].dump() + ") is out of its range " +
                        Text());
  }
  return true;
}

}  // namespace peek
