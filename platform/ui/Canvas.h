// Canvases: the root of a tree of interface elements. An overlay canvas covers the screen and scales to
// a reference resolution (matching width, height or a blend); a world-space canvas is a rectangle in the
// scene (its RectTransform gives the size in local units, its transform places it), seen through the
// main camera. Overlay canvases draw after world-space ones, by sorting order.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"
#include "platform/render/Rect.h"

namespace peek {

class Camera;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
template <> struct EnumNames<CanvasRenderMode> {
  static constexpr const char* names[] = {"ScreenSpaceOverlay", "WorldSpace"};
};

class Canvas : public Component {
public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Vec2 referenceResolution{1280.0f, 720.0f};  ///< pixels the layout is authored for (> 0)
  float matchWidthOrHeight = 0.5f;  ///< 0: scale with the width, 1: with the height, between: a blend
  bool scaleWithScreenSize = true;  ///< false: one canvas unit is one pixel
  int sortingOrder = 0;             ///< higher draws on top and is hit first

  static void Describe(TypeBuilder<Canvas>& t);

  // No canvas above this one: it lays out and sorts its own tree.
  bool isRootCanvas() const;
  // Screen pixels per canvas unit (overlay canvases).
  float scaleFactor() const;
  // The canvas's own rectangle in canvas units.
  Rect rootRect() const;
  // Maps a point of the canvas rectangle (canvas units) to screen pixels; false when behind the camera.
  bool ToScreen(Vec2 canvasPoint, Vec2* screen) const;
  // The same through a camera already looked up (world-space canvases; nullptr: none), so that laying
  // out many elements does not search the scene for the main camera once per corner.
  bool ToScreen(Vec2 canvasPoint, Vec2* screen, const Camera* camera) const;

private:
  // The last scale factor and what it was worked out from.
  mutable bool scaleKnown_ = false;
  mutable int scaleWidth_ = 0, scaleHeight_ = 0;
  mutable Vec2 scaleReference_{0.0f};
  mutable float scaleMatch_ = 0.0f;
  mutable float scale_ = 1.0f;
};

}  // namespace peek
