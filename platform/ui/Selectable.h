// Elements that respond to the pointer (buttons, sliders). A selectable is interactable when its own
// flag is set, it is active and enabled, and no group above it has interactable cleared.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

class Selectable : public Component {
public:
  bool interactable = true;

  bool IsInteractable() const;

  // Pointer phases delivered by the interface service (screen pixels).
  virtual void OnPointerDown(Vec2 position) {}
  virtual void OnPointerDrag(Vec2 position) {}
  // `inside`: the pointer was released over this element. Delivered to the element the pointer went down
  // on even when it has become non-interactable since (then with inside false), so holds always end;
  // also delivered, inside false, when the touch is cancelled.
  virtual void OnPointerUp(Vec2 position, bool inside) {}
};

}  // namespace peek
