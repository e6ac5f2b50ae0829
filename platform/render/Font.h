// The interface font: one TrueType face baked once into a glyph atlas (stb_truetype), and text layout
// into glyph quads. Layout is CPU work shared by every backend; the GL backend uploads the atlas.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Rect.h"

namespace peek {

class Font {
public:
  // The font of the whole interface. Looks for content/fonts/interface.ttf, then the system's DejaVu Sans;
  // without either, text is not drawn and one warning line says so.
  static Font& Shared();

  bool loaded() const { return loaded_; }
  int atlasWidth() const { return kAtlasWidth; }
  int atlasHeight() const { return kAtlasHeight; }
  const std::vector<unsigned char>& atlas() const { return atlas_; }  ///< one byte of coverage per texel
  Vec2 whiteUv() const { return whiteUv_; }

  // Width in pixels of one line of text at fontSize pixels.
  float MeasureLine(std::string_view text, float fontSize) const;
  float LineHeight(float fontSize) const;

  using GlyphSink = std::function<void(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax)>;
  // Lays out text inside r (screen pixels, y up): lines split at '\n' and, with wrap, at spaces.
  void Layout(const Rect& r, const std::string& text, float fontSize, TextAnchor align, bool wrap,
              const GlyphSink& sink) const;

private:
  Font();
  bool Load(const std::string& path);

  static constexpr int kAtlasWidth = 1024;
  static constexpr int kAtlasHeight = 512;
  static constexpr float kBakePixels = 42.0f;  ///< glyph height the atlas is baked at

  struct Glyph {
    float u0, v0, u1, v1;          ///< atlas uv
    float x0, y0, x1, y1;          ///< offsets from the pen at bake size, y down
    float advance;
  };
  const Glyph& GlyphOf(char32_t c) const;

  bool loaded_ = false;
  std::vector<unsigned char> atlas_;
  std::vector<Glyph> glyphs_;  ///< 32..126 then 160..255
  Glyph missing_{};
  Vec2 whiteUv_{0.0f, 0.0f};
  mutable std::vector<std::string_view> lines_;  ///< Layout's line buffer, reused: texts are laid out every frame
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;  ///< at bake size
};

}  // namespace peek
