// The immediate-mode interface pass: components override OnInterfacePass (called after the frame's
// rendering) and call these to draw labels and pictures over everything, for this frame only.
//
// Coordinates here follow the immediate-mode convention and differ from the rest of the engine:
// rectangles are in screen pixels measured from the TOP-left corner, y growing downward. A label at
// (0, Screen::height() - 60) therefore sits near the bottom of the screen.
#pragma once

#include <span>
#include <string>

#include "platform/math/Types.h"
#include "platform/render/Pictures.h"
#include "platform/render/Rect.h"

namespace peek {

struct GuiStyle {
  int fontSize = 14;  ///< pixels (1..300)
  Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
};

namespace Gui {
// A rectangle from the top-left: x, y, width, height in pixels.
inline Rect FromTopLeft(float x, float y, float w, float h) { return {x, y, w, h}; }
void Label(const Rect& topLeftRect, const std::string& text, const GuiStyle& style = {});
// Draws the picture stretched over the rectangle; an empty texture draws nothing.
void DrawTexture(const Rect& topLeftRect, const Texture& texture);
// A filled quadrilateral in one colour, corners from the top-left in order around it (markers, arrows).
void FillQuad(const Vec2 topLeftCorners[4], const Color& color);
// A straight bar from p to q (top-left coordinates), `width` pixels across; a bar of no length draws nothing.
void FillLine(Vec2 p, Vec2 q, float width, const Color& color);
// Tint of later DrawTexture calls in this pass (white by default; reset every frame).
void SetColor(const Color& c);

// A picture or label the pass drew, kept so that checks from outside (scenario scripts, tests) can see
// what the player was shown; filled shapes are not kept.
struct Drawn {
  bool label = false;  ///< true: a label, name is its text; false: a picture, name is the picture's name
  std::string name;
  Rect rect;  ///< as drawn: pixels from the top-left
};
// What the latest frame's pass drew, in drawing order; empty when that frame drew none.
std::span<const Drawn> DrawnLastFrame();
// Room in that record for a busy pass (scene load), so that keeping it allocates nothing in play.
void ReserveRecord();
}  // namespace Gui

}  // namespace peek
