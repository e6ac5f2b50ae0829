// Drawing texts. Rotation is not applied to text: it is laid out in the bounding rectangle of its corners.
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/render/Overlay.h"
#include "platform/ui/RectTransform.h"

namespace peek {

void Text::Draw(Overlay& overlay, const Vec2 corners[4], float alpha) const {
  if (text.empty()) return;
  Vec2 lo = corners[0], hi = corners[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, corners[i]);
    hi = glm::max(hi, corners[i]);
  }
  // Canvas units to pixels: the ratio of the drawn height to the laid-out height.
  float pixelsPerUnit = 1.0f;
  if (const RectTransform* rt = GetComponent<RectTransform>()) {
    const float h = rt->height();
    if (h > 1e-4f) pixelsPerUnit = glm::length(corners[3] - corners[0]) / h;
  }
  Color c = color;
  c.a *= alpha;
  overlay.Text({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, text,
               static_cast<float>(std::clamp(fontSize, 1, 300)) * pixelsPerUnit, c, alignment, wrap);
}

}  // namespace peek
