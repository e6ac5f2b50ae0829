// Drawing texts. Rotation is not applied to text: it is laid out in the bounding rectangle of its corners.
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/render/Font.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Ui.h"

namespace peek {

void Text::ReserveLayout() const {
  // The text's own room counts: a component that will write a longer text into it reserved that at load.
  const std::size_t room = std::max<std::size_t>(std::max(text.size() + 16, text.capacity()), 32);
  glyphs_.reserve(room);
  laidOutText_.reserve(room);
}

void Text::Draw(Overlay& overlay, const UiElement& e) const {
  if (text.empty()) return;
  const Vec2* corners = e.corners;
  Vec2 lo = corners[0], hi = corners[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, corners[i]);
    hi = glm::max(hi, corners[i]);
  }
  // Canvas units to pixels: the ratio of the drawn height to the laid-out height.
  float pixelsPerUnit = 1.0f;
  if (e.height > 1e-4f) pixelsPerUnit = glm::length(corners[3] - corners[0]) / e.height;
  Color c = color;
  c.a *= e.alpha;
  if (c.a <= 0.0f) return;
  const Rect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  const float size = static_cast<float>(std::clamp(fontSize, 1, 300)) * pixelsPerUnit;
  if (size != laidOutSize_ || alignment != laidOutAlignment_ || wrap != laidOutWrap_ || r.x != laidOutRect_.x ||
      r.y != laidOutRect_.y || r.width != laidOutRect_.width || r.height != laidOutRect_.height ||
      text != laidOutText_) {
    glyphs_.clear();
    std::vector<GlyphQuad>* into = &glyphs_;
    Font::Shared().Layout(r, text, size, alignment, wrap, [into](const Vec2 q[4], Vec2 uvMin, Vec2 uvMax) {
      into->push_back({{q[0], q[1], q[2], q[3]}, uvMin, uvMax});
    });
    laidOutText_.assign(text);
    laidOutRect_ = r;
    laidOutSize_ = size;
    laidOutAlignment_ = alignment;
    laidOutWrap_ = wrap;
  }
  for (const GlyphQuad& g : glyphs_) overlay.Quad(g.corners, g.uvMin, g.uvMax, c, kFontAtlasTexture);
}

}  // namespace peek
