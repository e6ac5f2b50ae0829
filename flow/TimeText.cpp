// Formatting of the time trial's times.
#include "flow/TimeText.h"

#include <cmath>
#include <cstdio>

std::string FormatTrialTime(float seconds) {
  if (!std::isfinite(seconds)) return "-";
  // A float times 100 is exact in long double, so the rounding sees the value the player's clock held.
  const long double cents = std::floor(std::fabs(static_cast<long double>(seconds)) * 100.0L + 0.5L);
  const long double whole = std::floor(cents / 100.0L);
  const int fraction = static_cast<int>(cents - whole * 100.0L);
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0Lf", whole);
  std::string out = (seconds < 0.0f && cents > 0.0L) ? "-" : "";
  const std::string integer = digits;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) out += '.';
    out += integer[i];
  }
  char tail[8];
  std::snprintf(tail, sizeof tail, ".%02d", fraction);
  return out + tail;
}
