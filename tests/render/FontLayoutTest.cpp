// Text layout into lines: hard breaks and word wrap against the rectangle's width.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Font.h"

namespace peek {
namespace {

// Glyph quads per line of a layout, lines counted down from the top of the rectangle.
std::vector<int> GlyphsPerLine(const std::string& text, float width) {
  const Font& font = Font::Shared();
  const float size = 20.0f, lineHeight = font.LineHeight(size);
  const Rect r{0.0f, 0.0f, width, 400.0f};
  std::vector<int> perLine;
  font.Layout(r, text, size, TextAnchor::UpperLeft, true, [&](const Vec2 c[4], Vec2, Vec2) {
    const int line = static_cast<int>(std::floor((r.yMax() - c[3].y) / lineHeight));
    if (line >= static_cast<int>(perLine.size())) perLine.resize(static_cast<std::size_t>(line) + 1, 0);
    ++perLine[static_cast<std::size_t>(line)];
  });
  return perLine;
}

TEST(FontLayoutTest, WrapsWholeWordsAndKeepsHardBreaks) {
  const Font& font = Font::Shared();
  if (!font.loaded()) GTEST_SKIP() << "no interface font on this machine";
  const float twoWords = font.MeasureLine("aaa bbb", 20.0f) + 1.0f;
  struct Case {
    const char* text;
    float width;
    std::vector<int> glyphs;  // per line; spaces draw nothing
  } cases[] = {
      {"aaa bbb ccc", twoWords, {6, 3}},
      {"aaa bbb ccc ddd", twoWords, {6, 6}},
      {"aaa bbb", twoWords, {6}},
      {"aaa\n\nbbb", 1000.0f, {3, 0, 3}},
      {"aaabbbcccdddeee", 10.0f, {15}},  // one word wider than the rectangle stays whole
      {"aaa bbb ccc\nd", twoWords, {6, 3, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphsPerLine(c.text, c.width), c.glyphs) << c.text;
}

}  // namespace
}  // namespace peek
