// Glyph atlas baking and text layout.
#include "platform/render/Font.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/data/Content.h"

namespace peek {

namespace {
constexpr int kWhiteRows = 4;  // rows at the bottom of the atlas kept fully covered, for plain rectangles

// Decodes one UTF-8 sequence; malformed bytes read as U+FFFD and advance by one.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The lead byte tells how many continuation bytes follow; a stray continuation byte (0x80 to
  // 0xBF) cannot start a sequence.
  int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte. For the two bytes C3 A9, C3 & 1F is 3, and the loop
  // makes (3 << 6) | 29 = E9, which is é.
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A cut-off sequence ends before the byte that broke it, so that byte is decoded on its own by
    // the next call.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}
}  // namespace

Font& Font::Shared() {
  static Font font;
  return font;
}

Font::Font() {
  lines_.reserve(64);  // the lines of a long wrapped text, so that laying one out in play allocates nothing
  atlas_.assign(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);
  // Filled before the font is packed; Load hands the packer only the rows above these, so they
  // survive the baking, and rectangles can be drawn even when no font loads.
  for (int y = kAtlasHeight - kWhiteRows; y < kAtlasHeight; ++y)
    for (int x = 0; x < kAtlasWidth; ++x) atlas_[static_cast<std::size_t>(y) * kAtlasWidth + x] = 255;
  // The middle of the white rows, at row 510 of 512 and two texels in, so linear filtering reads
  // only covered texels around it.
  whiteUv_ = {2.0f / kAtlasWidth, (kAtlasHeight - kWhiteRows / 2.0f) / kAtlasHeight};
  const std::string candidates[] = {Content::PathOf("fonts/interface.ttf"),
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  for (const auto& path : candidates)
    if (Load(path)) return;
  Log::Warning("interface font not found (content/fonts/interface.ttf or DejaVu Sans): text is not drawn");
}

bool Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // info keeps pointing into ttf, so it is used only while this function runs; what outlives it is
  // copied into the members below.
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;

  stbtt_pack_context pack;
  // One texel of padding between glyphs keeps linear filtering from picking up a neighbour's edge.
  if (!stbtt_PackBegin(&pack, atlas_.data(), kAtlasWidth, kAtlasHeight - kWhiteRows, kAtlasWidth, 1, nullptr))
    return false;
  // The browser's content package carries only these characters of the font (cmake/WebTarget.cmake).
  stbtt_packedchar ascii[95];
  stbtt_packedchar latin[96];
  stbtt_pack_range ranges[2] = {};
  // 95 characters from 32 reach 126 and 96 from 160 reach 255. GlyphOf computes its indices from
  // these two ranges, so they change together.
  ranges[0] = {kBakePixels, 32, nullptr, 95, ascii, 0, 0};
  ranges[1] = {kBakePixels, 160, nullptr, 96, latin, 0, 0};
  // Returns 0 when a glyph finds no room in the atlas. The packer's own memory is released by
  // PackEnd before that result is acted on.
  int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
  stbtt_PackEnd(&pack);
  if (!ok) return false;

  float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  // Font units become pixels at bake size. The descent is negative, below the baseline.
  ascent_ = asc * scale;
  descent_ = desc * scale;
  lineGap_ = gap * scale;

  auto add = [this](const stbtt_packedchar& p) {
    glyphs_.push_back({p.x0 / float(kAtlasWidth), p.y0 / float(kAtlasHeight), p.x1 / float(kAtlasWidth),
                       p.y1 / float(kAtlasHeight), p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
  };
  // The order matters: the first range fills indices 0 to 94, the second starts at 95.
  for (const auto& p : ascii) add(p);
  for (const auto& p : latin) add(p);
  missing_ = glyphs_['?' - 32];
  loaded_ = true;
  return true;
}

// 'A' (65) is index 33 and é (233) is 95 + 73 = 168. The table is empty until a font is loaded, so
// callers check loaded_ first.
const Font::Glyph& Font::GlyphOf(char32_t c) const {
  if (c >= 32 && c <= 126) return glyphs_[c - 32];
  if (c >= 160 && c <= 255) return glyphs_[95 + (c - 160)];
  return missing_;
}

float Font::LineHeight(float fontSize) const {
  // Subtracting the negative descent adds it to the ascent. Without a font the metrics are 0, and
  // so is the height.
  return (ascent_ - descent_ + lineGap_) * (fontSize / kBakePixels);
}

float Font::MeasureLine(std::string_view text, float fontSize) const {
  if (!loaded_) return 0.0f;
  float w = 0.0f;
  // NextCodepoint moves i on by at least one byte, which ends the loop. The width is the plain sum
  // of advances, without kerning.
  for (std::size_t i = 0; i < text.size();) w += GlyphOf(NextCodepoint(text, i)).advance;
  return w * (fontSize / kBakePixels);
}

// The sink runs while the shared line buffer is being walked, so it must not lay out other text
// with this font: that would replace the lines under the loop.
void Font::Layout(const Rect& r, const std::string& text, float fontSize, TextAnchor align, bool wrap,
                  const GlyphSink& sink) const {
  if (!loaded_ || fontSize <= 0.0f) return;
  const float scale = fontSize / kBakePixels;

  // Step 1. Break into lines: hard breaks, then word wrap against the rectangle's width. Lines are views
  // into the text (a wrapped line is a run of whole words with their spaces), kept in a reused buffer.
  std::vector<std::string_view>& lines = lines_;
  lines.clear();
  const std::string_view all(text);
  std::size_t start = 0;
  // The test includes the end of the text, so an empty text gives one empty line, and "a\n" gives
  // "a" and an empty line after it.
  while (start <= all.size()) {
    std::size_t nl = all.find('\n', start);
    std::string_view para = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (wrap && r.width > 0.0f && MeasureLine(para, fontSize) > r.width) {
      std::size_t lineStart = 0, lineEnd = 0;  // the current line, as [lineStart, lineEnd) of para
      bool lineEmpty = true;
      std::size_t p = 0;
      while (p <= para.size()) {
        std::size_t sp = para.find(' ', p);
        const std::size_t wordEnd = sp == std::string_view::npos ? para.size() : sp;
        const std::size_t trialStart = lineEmpty ? p : lineStart;
        // Wrapping needs a line that already holds a word, so a single word wider than the
        // rectangle stays whole and sticks out. With room for five equal characters, "aa bb cc"
        // breaks at the third word into "aa bb" and "cc"; the space at the break is dropped.
        if (!lineEmpty && MeasureLine(para.substr(trialStart, wordEnd - trialStart), fontSize) > r.width) {
          lines.push_back(para.substr(lineStart, lineEnd - lineStart));
          lineStart = p;
        } else {
          lineStart = trialStart;
        }
        lineEnd = wordEnd;
        // Still empty after a leading space, so the next word starts the line afresh and spaces at
        // the front of a wrapped line fall away.
        lineEmpty = lineEnd == lineStart;
        if (sp == std::string_view::npos) break;
        p = sp + 1;
      }
      lines.push_back(para.substr(lineStart, lineEnd - lineStart));
    } else {
      lines.push_back(para);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }

  // Step 2. Place the block vertically, then each line horizontally, and emit glyph quads.
  const int a = static_cast<int>(align);
  // The anchors count row by row: 5 is column 2 of row 1, the middle right.
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const float lineHeight = LineHeight(fontSize);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // y grows upwards, so this is the block's upper edge. Centred in a rectangle 100 high from y =
  // 0, a block of 40 starts at 70 and ends at 30.
  float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + blockHeight) * 0.5f : r.y + blockHeight;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const std::string_view line = lines[li];
    float width = MeasureLine(line, fontSize);
    float pen = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.xMax() - width;
    // The pen runs along the baseline, which lies one ascent below the top of the line.
    float baseline = top - lineHeight * static_cast<float>(li) - ascent_ * scale;
    for (std::size_t i = 0; i < line.size();) {
      const Glyph& g = GlyphOf(NextCodepoint(line, i));
      // A glyph without width, such as a space, gives no quad but still moves the pen.
      if (g.x1 > g.x0) {
        const float x0 = pen + g.x0 * scale, x1 = pen + g.x1 * scale;
        // Glyph offsets grow downwards and the screen upwards, hence the subtraction.
        const float yTop = baseline - g.y0 * scale, yBottom = baseline - g.y1 * scale;
        const Vec2 corners[4] = {{x0, yBottom}, {x1, yBottom}, {x1, yTop}, {x0, yTop}};
        // The two uv pairs belong to the bottom left and top right corners; v1 is the glyph's
        // lower edge in the atlas.
        sink(corners, {g.u0, g.v1}, {g.u1, g.v0});
      }
      pen += g.advance * scale;
    }
  }
}

}  // namespace peek
