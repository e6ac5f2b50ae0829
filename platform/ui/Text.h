// Text elements: a string in the interface font, at a size in canvas units, aligned in the rectangle.
// Texts do not take pointer input unless raycastTarget is set in content.
#pragma once

#include <string>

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

  void Draw(Overlay& overlay, const Vec2 corners[4], float alpha) const override;
};

}  // namespace peek
