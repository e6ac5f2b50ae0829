// Rectangle transforms: where an interface element sits inside its parent's rectangle. Anchors pick
// points of the parent (0..1 per axis); the pivot is the element's own reference point (0..1); sizeDelta
// is the size beyond the anchors' span; anchoredPosition moves the pivot from the anchors' reference.
// Units are canvas units (pixels of the reference resolution on a scaling canvas). The object's
// transform adds its local scale and its rotation about the screen's normal, about the pivot.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Rect.h"

namespace peek {

class Camera;
class Canvas;

class RectTransform : public Component {
public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 anchoredPosition{0.0f, 0.0f};

  static void Describe(TypeBuilder<RectTransform>& t);

  // The element's rectangle in canvas units (origin at the canvas rectangle's bottom-left).
  Rect rect() const;
  float width() const { return rect().width; }
  float height() const { return rect().height; }
  // Change the size, keeping anchors and pivot (sizeDelta absorbs the difference).
  void SetWidth(float w);
  void SetHeight(float h);
  void SetSize(Vec2 size);

  // Lays out a child rectangle inside parentRect (both canvas units).
  Rect LayoutIn(const Rect& parentRect) const;

  // The four corners on the screen (pixels; bottom-left, bottom-right, top-right, top-left), with the
  // object's scale and rotation. False when the element is on no canvas or behind the camera.
  bool GetScreenCorners(Vec2 out[4]) const;
  // The same for a given canvas and rectangle (the interface service's top-down layout).
  bool CornersFor(const Canvas& canvas, const Rect& r, Vec2 out[4]) const;
  // With the main camera already looked up (world-space canvases need it; nullptr: none).
  bool CornersFor(const Canvas& canvas, const Rect& r, Vec2 out[4], const Camera* camera) const;
  // The corners of r turned and scaled by this element, still in its canvas's units (what CornersFor maps
  // to the screen).
  void CanvasCornersFor(const Rect& r, Vec2 out[4]) const;
  // Bounding rectangle of the screen corners; empty when not visible.
  Rect screenRect() const;

  // The outermost canvas above (or on) this element, nullptr when there is none.
  Canvas* rootCanvas() const;
};

}  // namespace peek
