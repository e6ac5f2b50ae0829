// Float to text exactly as std::to_chars writes it (shortest round-trip digits, or a given precision), also where the
// standard library has no float to_chars (the browser build's). Numbers shown to the player go through here, so the
// desktop and the browser print the same text for the same value.
#pragma once

#include <charconv>
#include <system_error>

namespace peek {

// As std::to_chars(first, last, value): the shortest text that reads back as value, fixed or scientific, whichever
// is shorter.
std::to_chars_result FloatToChars(char* first, char* last, float value);
// As std::to_chars(first, last, value, format): the shortest round-trip digits in that format.
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format);
// As std::to_chars(first, last, value, format, precision): printf's rounding to that precision.
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format, int precision);

namespace detail {
// The implementation used where the standard library has none; always built, so it can be checked against the
// standard library's where both exist.
std::to_chars_result FallbackFloatToChars(char* first, char* last, float value);
std::to_chars_result FallbackFloatToChars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result FallbackFloatToChars(char* first, char* last, float value, std::chars_format format,
                                          int precision);
}  // namespace detail

}  // namespace peek
