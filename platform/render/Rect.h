// Axis-aligned rectangles in pixels, shared by the interface toolkit and the renderer's overlay.
#pragma once

#include "platform/math/Types.h"

namespace peek {

struct Rect {
  float x = 0.0f;       ///< left edge
  float y = 0.0f;       ///< bottom edge (screen space: origin bottom-left, y up)
  float width = 0.0f;
  float height = 0.0f;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open on the far edges, so two rectangles that share an edge never both contain a point.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where text sits inside its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

}  // namespace peek
