// Float text is the same on every target: a table of values with the text the desktop's standard library writes,
// round trips over many values, and (where the standard library has float to_chars) the fallback used by the
// browser build against it over a sweep of bit patterns.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include <version>

#include "platform/core/FloatChars.h"

namespace peek {
namespace {

using Fmt = std::chars_format;

// Writes the shortest text that reads back as v. FloatToChars adds no terminating zero, so the
// string is built from the buffer start up to the returned pointer, and an error gives a text that
// no expected value matches.
std::string Plain(float v) {
  char b[64];
  auto r = FloatToChars(b, b + sizeof b, v);
  return r.ec == std::errc() ? std::string(b, r.ptr) : "<error>";
}
std::string Formatted(float v, Fmt f) {
  char b[64];
  auto r = FloatToChars(b, b + sizeof b, v, f);
  return r.ec == std::errc() ? std::string(b, r.ptr) : "<error>";
}
std::string Precise(float v, Fmt f, int p) {
  char b[128];
  auto r = FloatToChars(b, b + sizeof b, v, f, p);
  return r.ec == std::errc() ? std::string(b, r.ptr) : "<error>";
}

// Copying the bytes reinterprets the bits without breaking the aliasing rules, as a pointer cast
// would.
float FromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The two texts differ where the plain form picks the shorter notation but general goes by the
// exponent: 1234567 stays whole in plain, and becomes 1.234567e+06 in general.
struct TextCase {
  float value;
  const char* plain;
  const char* general;
};

// What std::to_chars prints on the desktop for these values; the browser build must print the same.
const TextCase kTexts[] = {
    {0.0f, "0", "0"},
    {-0.0f, "-0", "-0"},
    {1.5f, "1.5", "1.5"},
    {-2.25f, "-2.25", "-2.25"},
    {0.1f, "0.1", "0.1"},
    {100.0f, "100", "100"},
    {123456.0f, "123456", "123456"},
    {1234567.0f, "1234567", "1.234567e+06"},
    {12345678.0f, "12345678", "1.2345678e+07"},
    {12300000.0f, "12300000", "1.23e+07"},
    {123456789.0f, "123456792", "1.2345679e+08"},
    {1e6f, "1e+06", "1e+06"},
    {1e7f, "1e+07", "1e+07"},
    {1e16f, "1e+16", "1e+16"},
    {0.0001f, "1e-04", "0.0001"},
    {0.00012f, "0.00012", "0.00012"},
    {1e-5f, "1e-05", "1e-05"},
    {3e38f, "3e+38", "3e+38"},
    {1e-45f, "1e-45", "1e-45"},
    {std::numeric_limits<float>::max(), "3.4028235e+38", "3.4028235e+38"},
    {std::numeric_limits<float>::min(), "1.1754944e-38", "1.1754944e-38"},
    {0.3f, "0.3", "0.3"},
    {2.0f / 3.0f, "0.6666667", "0.6666667"},
    {16777216.0f, "16777216", "1.6777216e+07"},
    {std::numeric_limits<float>::infinity(), "inf", "inf"},
    {-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
};

// Comparing text and not values matters here: 0 and -0 are equal as floats but must be written
// differently.
TEST(FloatChars, WritesTheDesktopTextOfEachValue) {
  for (const TextCase& c : kTexts) {
    EXPECT_EQ(Plain(c.value), c.plain) << "plain " << c.plain;
    EXPECT_EQ(Formatted(c.value, Fmt::general), c.general) << "general " << c.general;
  }
  EXPECT_EQ(Plain(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(FloatChars, PrecisionFollowsPrintf) {
  struct Case {
    float value;
    Fmt format;
    int precision;
    const char* text;
  };
  // General format with precision P turns to an exponent once the decimal exponent reaches P. With
  // 7, 1234567 (exponent 6) stays whole and 12345678 (exponent 7) becomes 1.234568e+07. General
  // also drops trailing zeros, so 100 stays "100", while fixed keeps them, as in "0.50".
  const Case cases[] = {
      {3.14159f, Fmt::general, 3, "3.14"},    {1234567.0f, Fmt::general, 7, "1234567"},
      {12345678.0f, Fmt::general, 7, "1.234568e+07"}, {0.5f, Fmt::fixed, 2, "0.50"},
      {2.5f, Fmt::scientific, 1, "2.5e+00"}, {100.0f, Fmt::general, 7, "100"},
  };
  for (const Case& c : cases) EXPECT_EQ(Precise(c.value, c.format, c.precision), c.text) << c.text;
}

TEST(FloatChars, TooSmallABufferIsAnErrorNotAnOverrun) {
  char b[8];
  std::memset(b, 'x', sizeof b);
  // The text needs six characters and gets four. On failure the returned pointer is the end of the
  // range given, and the 'x' just behind that end shows that nothing was written past it.
  auto r = FloatToChars(b, b + 4, 123456.0f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, b + 4);
  EXPECT_EQ(b[4], 'x');
  // The overload with a precision has to keep the same limit: "1.25" needs four characters and
  // gets three.
  r = FloatToChars(b, b + 3, 1.25f, Fmt::general, 6);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

// Floats spread over the whole range: every 2^k, its neighbours (where the readable interval is lopsided), and
// a stride through the bit patterns.
std::vector<float> SweepValues() {
  std::vector<float> values;
  // Starts at the smallest subnormal and stops before 0x7f800000, the bit pattern of infinity, so
  // the values are finite and positive. The odd stride varies the low mantissa bits as well as the
  // exponent.
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 40009u) values.push_back(FromBits(bits));
  // 2^-149 is the smallest subnormal and 2^127 the largest power of two a float holds. Below a
  // normal power of two the gap to the next float is half the gap above it, which is what makes
  // the interval lopsided.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    values.push_back(p);
    values.push_back(std::nextafter(p, 0.0f));
    values.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
  }
  // Adds everyday decimals from 0 to 19.99, zero included.
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<float>(i) * 0.01f);
  return values;
}

TEST(FloatChars, ShortestTextReadsBackAndHasNoShorterForm) {
  for (float v : SweepValues()) {
    const std::string text = Plain(v);
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    const std::string general = Formatted(v, Fmt::general);
    ASSERT_EQ(std::strtof(general.c_str(), nullptr), v) << general;
    // One significant digit fewer than the text has never reads back.
    int digits = 0;
    // Zeros before the first other digit are not significant. For "1.1754944e-38" the count is 8.
    bool leading = true;
    for (char ch : text.substr(0, text.find('e'))) {
      if (ch < '0' || ch > '9') continue;
      if (ch != '0') leading = false;
      if (!leading) ++digits;
    }
    // Only texts with an exponent go on to the digit check; a text such as "0.6666667" also leaves
    // here.
    if (text.find('e') == std::string::npos) continue;  // whole numbers carry their exact digits
    // With a single digit the precision below would be -1, which printf treats as not given, and
    // it would print six decimals.
    if (digits > 1) {
      char fewer[64];
      // %e writes one digit before the point, so a precision of digits - 2 gives digits - 1
      // significant ones: 8 digits become "%.6e", which prints 7.
      std::snprintf(fewer, sizeof fewer, "%.*e", digits - 2, static_cast<double>(v));
      ASSERT_NE(std::strtof(fewer, nullptr), v) << text << " vs " << fewer;
    }
  }
}

#if defined(__cpp_lib_to_chars)
TEST(FloatChars, FallbackWritesWhatTheStandardLibraryWrites) {
  char a[128], b[128];
  for (float v : SweepValues()) {
    // Negating covers the sign, and the zero in the sweep also brings in -0.
    for (float s : {v, -v}) {
      auto ra = std::to_chars(a, a + sizeof a, s);
      auto rb = detail::FallbackFloatToChars(b, b + sizeof b, s);
      ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr));
      // Fixed format writes the longest texts, 39 digits for the values near the float maximum,
      // which the 128 characters hold with room to spare.
      for (Fmt f : {Fmt::general, Fmt::scientific, Fmt::fixed}) {
        ra = std::to_chars(a, a + sizeof a, s, f);
        rb = detail::FallbackFloatToChars(b, b + sizeof b, s, f);
        ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << "format " << static_cast<int>(f);
      }
      // 6 is printf's default precision; 1 and 3 force heavy rounding, where a carry can change
      // the exponent and with it the notation.
      for (int p : {1, 3, 6, 7}) {
        ra = std::to_chars(a, a + sizeof a, s, Fmt::general, p);
        rb = detail::FallbackFloatToChars(b, b + sizeof b, s, Fmt::general, p);
        ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << "precision " << p;
      }
    }
  }
}
#endif

}  // namespace
}  // namespace peek
