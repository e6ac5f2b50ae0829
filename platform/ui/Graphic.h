// Interface elements that draw: images and texts. Each has a colour and says whether it takes pointer
// input (raycastTarget): only such elements are found by the pointer hit test.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"
#include "platform/render/Rect.h"

namespace peek {

class Overlay;
struct UiElement;

class Graphic : public Component {
public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  // Draws the element into the overlay: at its screen corners, with the groups' opacity.
  virtual void Draw(Overlay& overlay, const UiElement& e) const = 0;

protected:
  template <class T>
  static void DescribeGraphic(TypeBuilder<T>& t) {
    t.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
  }
};

}  // namespace peek
