// Category names and numbers as the category buttons pass them.
#include "shop/GunCategory.h"

#include <charconv>
#include <iterator>

bool ParseGunCategory(std::string_view text, GunCategory* out) {
  for (std::size_t i = 0; i < std::size(peek::EnumNames<GunCategory>::names); ++i) {
    if (text == peek::EnumNames<GunCategory>::names[i]) {
      *out = static_cast<GunCategory>(i);
      return true;
    }
  }
  // A decimal number with an optional sign and surrounding spaces, as an integer parse would take it.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  *out = static_cast<GunCategory>(value);
  return true;
}
