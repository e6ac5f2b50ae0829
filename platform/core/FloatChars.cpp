// Float to text: the standard library's to_chars where it has one, else shortest round-trip digits found with
// printf's correctly rounded %e and laid out by to_chars' rules (fixed unless scientific is shorter; "general" as %g
// with its default threshold of six digits).
#include "platform/core/FloatChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <version>

namespace peek {

namespace {

// A finite non-zero float as decimal digits d1 d2 ... dn and the exponent of d1 (value = d1.d2...dn x 10^exponent).
struct Decimal {
  char digits[16] = {};
  int count = 0;
  int exponent = 0;
};

// Parses printf's "%.{p}e" text of a positive value into digits and exponent.
Decimal ParseScientific(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

bool ReadsBackAs(const Decimal& d, float value) {
  char text[40];
  std::snprintf(text, sizeof text, "%c.%.*se%d", d.digits[0], d.count - 1, d.digits + 1, d.exponent);
  return std::strtof(text, nullptr) == value;
}

double ValueOf(const Decimal& d) {
  char text[40];
  std::snprintf(text, sizeof text, "%c.%.*se%d", d.digits[0], d.count - 1, d.digits + 1, d.exponent);
  return std::strtod(text, nullptr);
}

// The digits of p significant figures one unit of the last place away (step +1 or -1) from d, if any.
bool Neighbour(const Decimal& d, int p, int step, Decimal* out) {
  *out = d;
  for (int i = out->count; i < p; ++i) out->digits[i] = '0';
  out->count = p;
  int i = p - 1;
  if (step > 0) {
    while (i >= 0 && out->digits[i] == '9') out->digits[i--] = '0';
    if (i < 0) {  // 9.99 -> 10.0: one more place on the left
      std::memmove(out->digits + 1, out->digits, static_cast<std::size_t>(p - 1));
      out->digits[0] = '1';
      ++out->exponent;
    } else {
      ++out->digits[i];
    }
  } else {
    while (i >= 0 && out->digits[i] == '0') out->digits[i--] = '9';
    if (i < 0) return false;
    --out->digits[i];
    if (out->digits[0] == '0') {  // 1.00 -> 0.99: one place fewer
      if (p == 1) return false;
      std::memmove(out->digits, out->digits + 1, static_cast<std::size_t>(p - 1));
      out->digits[p - 1] = '9';
      --out->exponent;
    }
  }
  while (out->count > 1 && out->digits[out->count - 1] == '0') --out->count;
  return true;
}

// The fewest significant digits that read back as value; among several of that length, the nearest to it.
Decimal Shortest(float value) {
  char text[48];
  for (int p = 1; p <= 9; ++p) {
    std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(value));
    const Decimal nearest = ParseScientific(text);
    if (ReadsBackAs(nearest, value)) return nearest;
    // Next to a power of two the interval that reads back is lopsided: a neighbour of the nearest may fit.
    Decimal best;
    bool found = false;
    for (int step : {-1, 1}) {
      Decimal n;
      if (!Neighbour(nearest, p, step, &n) || !ReadsBackAs(n, value)) continue;
      if (!found || std::fabs(ValueOf(n) - value) < std::fabs(ValueOf(best) - value)) best = n;
      found = true;
    }
    if (found) return best;
  }
  std::snprintf(text, sizeof text, "%.8e", static_cast<double>(value));
  return ParseScientific(text);
}

// Appends text to [*at, last); false when it does not fit.
bool Put(char** at, char* last, std::string_view text) {
  if (static_cast<std::size_t>(last - *at) < text.size()) return false;
  std::memcpy(*at, text.data(), text.size());
  *at += text.size();
  return true;
}

bool PutChars(char** at, char* last, char c, int n) {
  if (n < 0 || last - *at < n) return false;
  std::memset(*at, c, static_cast<std::size_t>(n));
  *at += n;
  return true;
}

int FixedLength(const Decimal& d) {
  if (d.exponent >= d.count - 1) return d.exponent + 1;
  if (d.exponent >= 0) return d.count + 1;
  return 1 + 1 + (-d.exponent - 1) + d.count;
}

int ScientificLength(const Decimal& d) {
  const int e = std::abs(d.exponent);
  return d.count + (d.count > 1 ? 1 : 0) + 2 + (e >= 100 ? 3 : 2);
}

bool WriteFixed(char** at, char* last, const Decimal& d) {
  const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
  if (d.exponent >= d.count - 1) return Put(at, last, digits) && PutChars(at, last, '0', d.exponent - d.count + 1);
  if (d.exponent >= 0) {
    const std::size_t whole = static_cast<std::size_t>(d.exponent + 1);
    return Put(at, last, digits.substr(0, whole)) && Put(at, last, ".") && Put(at, last, digits.substr(whole));
  }
  return Put(at, last, "0.") && PutChars(at, last, '0', -d.exponent - 1) && Put(at, last, digits);
}

bool WriteScientific(char** at, char* last, const Decimal& d) {
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
  if (!Put(at, last, digits.substr(0, 1))) return false;
  if (d.count > 1 && !(Put(at, last, ".") && Put(at, last, digits.substr(1)))) return false;
  return Put(at, last, exponent);
}

// Sign, infinities, NaN and zero, which every format writes alike; true when value was one of them.
bool WriteSpecial(char** at, char* last, float value, std::chars_format format, bool* ok) {
  if (std::signbit(value) && !std::isnan(value)) {
    if (!Put(at, last, "-")) return *ok = false, true;
  }
  if (std::isnan(value)) return *ok = Put(at, last, std::signbit(value) ? "-nan" : "nan"), true;
  if (std::isinf(value)) return *ok = Put(at, last, "inf"), true;
  if (value == 0.0f) return *ok = Put(at, last, format == std::chars_format::scientific ? "0e+00" : "0"), true;
  return false;
}

std::to_chars_result Result(char* at, char* last, bool ok) {
  if (!ok) return {last, std::errc::value_too_large};
  return {at, std::errc()};
}

}  // namespace

namespace detail {

std::to_chars_result FallbackFloatToChars(char* first, char* last, float value, std::chars_format format) {
  char* at = first;
  bool ok = true;
  if (WriteSpecial(&at, last, value, format, &ok)) return Result(at, last, ok);
  const Decimal d = Shortest(std::fabs(value));
  bool fixed = false;
  switch (format) {
    case std::chars_format::fixed: fixed = true; break;
    case std::chars_format::scientific: fixed = false; break;
    case std::chars_format::general: fixed = d.exponent >= -4 && d.exponent < 6; break;
    default: fixed = FixedLength(d) <= ScientificLength(d); break;
  }
  if (fixed && d.exponent >= d.count - 1) {
    // A whole number is written with the exact binary value's digits past the shortest ones, not zeros.
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(value)));
    ok = n > 0 && Put(&at, last, std::string_view(text, static_cast<std::size_t>(n)));
    return Result(at, last, ok);
  }
  ok = fixed ? WriteFixed(&at, last, d) : WriteScientific(&at, last, d);
  return Result(at, last, ok);
}

std::to_chars_result FallbackFloatToChars(char* first, char* last, float value) {
  // The plain form is fixed or scientific, whichever is shorter (fixed on a tie).
  return FallbackFloatToChars(first, last, value, std::chars_format{});
}

std::to_chars_result FallbackFloatToChars(char* first, char* last, float value, std::chars_format format,
                                          int precision) {
  if (precision < 0) precision = 6;
  const char* spec = format == std::chars_format::fixed        ? "%.*f"
                     : format == std::chars_format::scientific ? "%.*e"
                                                               : "%.*g";
  char text[128];
  const int n = std::snprintf(text, sizeof text, spec, precision, static_cast<double>(value));
  if (n < 0 || n >= static_cast<int>(sizeof text) || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(n));
  return {first + n, std::errc()};
}

}  // namespace detail

std::to_chars_result FloatToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return detail::FallbackFloatToChars(first, last, value);
#endif
}

std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, format);
#else
  return detail::FallbackFloatToChars(first, last, value, format);
#endif
}

std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format, int precision) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, format, precision);
#else
  return detail::FallbackFloatToChars(first, last, value, format, precision);
#endif
}

}  // namespace peek
