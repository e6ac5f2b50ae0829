// The interface's number formatter: shortest text of a float, at most seven significant digits, no locale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/ui/NumberText.h"

namespace {

using peek::NumberText;

TEST(NumberTextTest, ReadsAsThePlayerWritesTheNumber) {
  struct Case {
    float value;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {2.5f, "2.5"},
      {12.0f, "12"},
      {100.0f, "100"},
      {0.1f, "0.1"},
      {-0.75f, "-0.75"},
      {8.7f, "8.7"},
      {4.6f + 0.1f + 0.2f, "4.9"},               // an upgraded fire rate: the sum lands one bit below 4.9
      {std::nextafter(1.0f, 2.0f), "1"},         // off by its last bit: the eighth digit is not shown
      {1.0f / 3.0f, "0.3333333"},                // no short form: rounded to seven digits
      {2.0f / 3.0f, "0.6666667"},
      {1234567.0f, "1234567"},                   // seven digits stay whole
      {12345678.0f, "1.234568e+07"},             // eight do not
      {0.000125f, "0.000125"},
      {1e20f, "1e+20"},
      {-0.0f, "0"},
      {0.0f, "0"},
      {inf, "inf"},
      {-inf, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << "value " << static_cast<double>(c.value);
}

TEST(NumberTextTest, EveryTextIsShortAndReadsBackCloseToItsValue) {
  // Values of the kinds the interface shows: sums of tenths, thirds, shares, large counts.
  for (int i = -2000; i <= 2000; ++i) {
    const float values[] = {static_cast<float>(i) * 0.1f, static_cast<float>(i) / 3.0f, static_cast<float>(i) * 1234.567f,
                            static_cast<float>(i) * 1e-4f};
    for (float v : values) {
      const std::string t = NumberText(v);
      EXPECT_LE(peek::SignificantDigits(t.data(), t.data() + t.size()), peek::kNumberTextDigits) << t;
      const float back = std::strtof(t.c_str(), nullptr);
      EXPECT_LE(std::fabs(back - v), std::fabs(v) * 5e-7f) << v << " reads as " << t;
    }
  }
}

TEST(NumberTextTest, CountsSignificantDigits) {
  struct Case {
    const char* text;
    int digits;
  };
  const Case cases[] = {{"0", 0}, {"7", 1}, {"120", 2}, {"-0.0125", 3}, {"1.5e+20", 2}, {"1.0000001", 8}, {"100.5", 4}};
  for (const Case& c : cases)
    EXPECT_EQ(peek::SignificantDigits(c.text, c.text + std::char_traits<char>::length(c.text)), c.digits) << c.text;
}

}  // namespace
