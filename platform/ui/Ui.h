// The interface as a whole: walking the canvases in drawing order, and the pointer hit test.
// Overlay canvases are hit-tested topmost first (higher sorting order, then later in the hierarchy);
// world-space canvases are scene decorations and never take the pointer.
#pragma once

#include <functional>
#include <vector>

#include "platform/math/Types.h"

namespace peek {

class SceneObject;
class Canvas;
class Graphic;

struct UiElement {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;  ///< the object's image or text, or nullptr
  const Canvas* canvas = nullptr;  ///< root canvas
  Vec2 corners[4];             ///< screen pixels: bottom-left, bottom-right, top-right, top-left
  float height = 0.0f;         ///< the rectangle's height in canvas units, before scale and turn
  float alpha = 1.0f;          ///< product of the groups' opacity above
  bool blocksRaycasts = true;  ///< no group above has it cleared
  bool modal = false;          ///< on or below an enabled ModalLayer that takes the pointer
  bool onTop = false;          ///< on or below any enabled ModalLayer: drawn over the immediate-mode pass
};

namespace Ui {
// Every active element with a rectangle, in drawing order (world-space canvases first).
void ForEachElement(const std::function<void(const UiElement&)>& fn);
// The topmost element under pos that takes pointer input, or nullptr.
SceneObject* HitTest(Vec2 screenPos);
// Every such element under pos, topmost first. While any modal layer shows, only its elements count.
std::vector<SceneObject*> RaycastAll(Vec2 screenPos);
bool IsPointerOverElement(Vec2 screenPos);
// True while an active, enabled modal layer is on a canvas.
bool ModalShowing();
// True when p lies inside the convex quad (corners in order).
bool QuadContains(const Vec2 corners[4], Vec2 p);
// Room for this many canvases in the walks' lists and the kept layout, so that walking allocates nothing.
void ReserveCanvases(std::size_t canvases);
}  // namespace Ui

}  // namespace peek
