// Rectangle layout, bottom-up (for code that asks one element) — the interface service lays out
// whole trees top-down with LayoutIn instead.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace peek {

// Finds an element's rectangle by climbing to its parents, then turns it into screen corners.
// rect() recurses upward until it meets the root canvas or a parent without a RectTransform, and
// LayoutIn places each child on the way back. GetScreenCorners passes the result through
// CanvasCornersFor, which applies scale and rotation, and then Canvas::ToScreen. Nothing is kept
// between calls, so each rect(), width() or height() repeats the climb.
void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

// Per axis: in a parent from 0 to 800 with anchors and pivot at 0.5, sizeDelta 100 and
// anchoredPosition 10, the anchors meet at 400, the pivot lands at 410 and the near edge at 410 -
// 50 = 360.
Rect RectTransform::LayoutIn(const Rect& parent) const {
  const Vec2 pmin{parent.x, parent.y}, psize{parent.width, parent.height};
  const Vec2 amin = pmin + psize * anchorMin;
  const Vec2 amax = pmin + psize * anchorMax;
  const Vec2 size = (amax - amin) + sizeDelta;
  const Vec2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
  const Vec2 min = pivotPos - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The climb goes on past the first canvas found, so the outermost one wins.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->owner().GetComponent<Canvas>()) found = c;
  return found;
}

Rect RectTransform::rect() const {
  // A canvas's own rectangle is the canvas; nested canvases lay out like any element.
  if (const Canvas* c = GetComponent<Canvas>(); c && c == rootCanvas()) return c->rootRect();
  const Transform* parent = transform().parent();
  // The screen size stands in when there is no parent, or when the parent has neither a
  // RectTransform nor a Canvas.
  Rect parentRect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (parent) {
    if (const RectTransform* prt = parent->owner().GetComponent<RectTransform>()) {
      parentRect = prt->rect();
    } else if (const Canvas* pc = parent->owner().GetComponent<Canvas>()) {
      parentRect = pc->rootRect();
    }
  }
  return LayoutIn(parentRect);
}

// Stretched across a parent 400 wide with sizeDelta.x -20, the width is 380; SetWidth(300) adds
// -80, and 400 - 100 gives 300.
void RectTransform::SetWidth(float w) { sizeDelta.x += w - width(); }
void RectTransform::SetHeight(float h) { sizeDelta.y += h - height(); }
void RectTransform::SetSize(Vec2 size) {
  const Rect r = rect();
  sizeDelta += size - Vec2{r.width, r.height};
}

bool RectTransform::GetScreenCorners(Vec2 out[4]) const {
  const Canvas* canvas = rootCanvas();
  return canvas && CornersFor(*canvas, rect(), out);
}

bool RectTransform::CornersFor(const Canvas& canvas, const Rect& r, Vec2 out[4]) const {
  return CornersFor(canvas, r, out, canvas.renderMode == CanvasRenderMode::WorldSpace ? Camera::main() : nullptr);
}

void RectTransform::CanvasCornersFor(const Rect& r, Vec2 out[4]) const {
  const Vec2 pivotPoint{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
  const Vec3 scale = transform().localScale();
  const float angle = glm::radians(transform().localEulerAngles().z);
  const float c = std::cos(angle), s = std::sin(angle);
  const Vec2 local[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  for (int i = 0; i < 4; ++i) {
    // Scaling before turning keeps the factors on the element's own axes. At 90 degrees an offset
    // of (50, 0) becomes (0, 50).
    Vec2 d = (local[i] - pivotPoint) * Vec2{scale.x, scale.y};
    out[i] = pivotPoint + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
}

// After a false return, out may hold only some of the corners.
bool RectTransform::CornersFor(const Canvas& canvas, const Rect& r, Vec2 out[4], const Camera* camera) const {
  Vec2 inCanvas[4];
  CanvasCornersFor(r, inCanvas);
  for (int i = 0; i < 4; ++i)
    if (!canvas.ToScreen(inCanvas[i], &out[i], camera)) return false;
  return true;
}

Rect RectTransform::screenRect() const {
  Vec2 c[4];
  if (!GetScreenCorners(c)) return {};
  // A turn or a negative scale can put any corner on any side, so all four are compared.
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace peek
