// Text elements: a string in the interface font, at a size in canvas units, aligned in the rectangle.
// Texts do not take pointer input unless raycastTarget is set in content.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace peek {

template <> struct EnumNames<TextAnchor> {
  static constexpr const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

class Text : public Graphic {
public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 14;  ///< canvas units (1..300)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  ///< break lines at spaces to fit the width

  static void Describe(TypeBuilder<Text>& t) {
    DescribeGraphic(t);
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize).Range(1, 300)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap);
  }

  void Draw(Overlay& overlay, const UiElement& e) const override;
  // Room for the kept layout of this text and of somewhat longer ones, so that drawing it in play (or a
  // count that grows a digit) allocates nothing. Called for every text when its scene loads.
  void ReserveLayout() const;
  // Glyph quads there is room for.
  std::size_t reservedGlyphs() const { return glyphs_.capacity(); }

private:
  // The glyph quads of the last layout and what it was made from: a text that stands still (a label, a
  // count between changes) is drawn from them without breaking lines or looking glyphs up again.
  struct GlyphQuad {
    Vec2 corners[4];
    Vec2 uvMin, uvMax;
  };
  mutable std::vector<GlyphQuad> glyphs_;
  mutable std::string laidOutText_;
  mutable Rect laidOutRect_{};
  mutable float laidOutSize_ = -1.0f;
  mutable TextAnchor laidOutAlignment_ = TextAnchor::UpperLeft;
  mutable bool laidOutWrap_ = false;
};

}  // namespace peek
