// The four shop categories of guns, and reading a category from a button's argument (a member name or a
// decimal number).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/FieldCodec.h"

enum class GunCategory : std::int32_t { Pistol = 0, Rifle = 1, Sniper = 2, Shotgun = 3 };

template <>
struct peek::EnumNames<GunCategory> {
  static constexpr const char* names[] = {"Pistol", "Rifle", "Sniper", "Shotgun"};
};

// Every member, in enumeration order.
inline constexpr GunCategory kGunCategories[] = {GunCategory::Pistol, GunCategory::Rifle, GunCategory::Sniper,
                                                 GunCategory::Shotgun};

// Converts a member name (exact, case-sensitive) or a decimal integer to a category. A number converts even
// when it names no member (a category with no guns); anything else fails and leaves *out alone.
bool ParseGunCategory(std::string_view text, GunCategory* out);
