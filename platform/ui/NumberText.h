// Numbers as the interface shows them: one formatter for every card, label and value text. A float reads
// in its shortest form that gives back the same value, cut to at most 7 significant digits, so a value a
// sum of tenths left one bit off ("4.8999996") reads as the number the player expects ("4.9").
// A pure function of its argument: no locale, no global state. Float text comes from FloatChars.h, so the
// browser build prints what the desktop prints.
#pragma once

#include <charconv>
#include <string>
#include <system_error>

#include "platform/core/FloatChars.h"

namespace peek {

inline constexpr int kNumberTextDigits = 7;  ///< significant digits at most

// Significant digits in a decimal text from to_chars ("-0.0125" has 3, "1.5e+20" has 2).
inline int SignificantDigits(const char* first, const char* last) {
  int digits = 0, pendingZeros = 0;
  bool leading = true;
  for (const char* p = first; p != last && *p != 'e'; ++p) {
    if (*p < '0' || *p > '9') continue;
    if (*p == '0') {
      if (!leading) ++pendingZeros;  // zeros count only when a non-zero digit follows ("120" has 2 before "e")
      continue;
    }
    leading = false;
    digits += pendingZeros + 1;
    pendingZeros = 0;
  }
  return digits;
}

inline std::string NumberText(float value) {
  if (value != value) return "nan";
  if (value == 0.0f) return "0";  // also -0: a player never needs the sign of nothing
  char buffer[48];
  auto [end, ec] = FloatToChars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "?";
  if (SignificantDigits(buffer, end) <= kNumberTextDigits) return std::string(buffer, end);
  auto [end7, ec7] = FloatToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kNumberTextDigits);
  if (ec7 != std::errc()) return "?";
  return std::string(buffer, end7);
}

inline std::string NumberText(int value) { return std::to_string(value); }

}  // namespace peek
