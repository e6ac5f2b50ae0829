// Canvas scaling and the mapping from canvas units to screen pixels.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace peek {

// Converts between canvas units and screen pixels. For an overlay canvas, scaleFactor turns the
// screen size and reference resolution into pixels per unit; rootRect divides the screen by that
// factor and ToScreen multiplies by it, so the two must stay inverse. A world-space canvas skips
// the scale: its rectangle comes from the RectTransform and its points are projected through a
// camera.
void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("referenceResolution", &Canvas::referenceResolution).RangeAbove(0)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1)
      .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->owner().GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::scaleFactor() const {
  if (renderMode == CanvasRenderMode::WorldSpace || !scaleWithScreenSize) return 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const int w = Screen::width(), h = Screen::height();
  // Asked for every corner of every element: the logarithms are worked out again only when an input changed.
  if (scaleKnown_ && w == scaleWidth_ && h == scaleHeight_ && referenceResolution == scaleReference_ &&
      matchWidthOrHeight == scaleMatch_)
    return scale_;
  // Blend in log space so that a screen twice as wide and half as high keeps the scale at 1 for 0.5.
  const float logW = std::log2(static_cast<float>(w) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(h) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Example: a 2560x720 screen with a 1280x720 reference gives logarithms 1 and 0; match 0.5
  // blends them to 0.5, a scale of about 1.41.
  scale_ = std::exp2(logW + (logH - logW) * match);
  scaleKnown_ = true;
  scaleWidth_ = w;
  scaleHeight_ = h;
  scaleReference_ = referenceResolution;
  // Keeps the unclamped value because the cache test compares the raw field; storing the clamped
  // one would make a match of 1.5 miss on every call.
  scaleMatch_ = matchWidthOrHeight;
  return scale_;
}

Rect Canvas::rootRect() const {
  if (renderMode == CanvasRenderMode::WorldSpace) {
    const RectTransform* rt = GetComponent<RectTransform>();
    Vec2 size = rt ? rt->sizeDelta : Vec2{100.0f, 100.0f};
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    // Puts the local origin at the pivot: size 100 with pivot 0.5 spans -50 to 50.
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
  }
  const float s = scaleFactor();
  return {0.0f, 0.0f, Screen::width() / s, Screen::height() / s};
}

bool Canvas::ToScreen(Vec2 p, Vec2* screen) const {
  return ToScreen(p, screen, renderMode == CanvasRenderMode::WorldSpace ? Camera::main() : nullptr);
}

bool Canvas::ToScreen(Vec2 p, Vec2* screen, const Camera* cam) const {
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
    *screen = p * scaleFactor();
    return true;
  }
  if (!cam) return false;
  Vec3 s = cam->WorldToScreenPoint(transform().TransformPoint(Vec3(p.x, p.y, 0.0f)));
  // A depth of zero or less is not in front of the camera; *screen stays unwritten, so callers
  // must check the result.
  if (s.z <= 0.0f) return false;
  *screen = {s.x, s.y};
  return true;
}

}  // namespace peek
