// Modal layers: a panel that stands in front of the game (a pause or settings panel, a confirmation, a shop,
// a full-screen ad). While its object is active, it and everything below it draw above the immediate-mode
// pass (crosshairs, markers drawn by components), and the pointer reaches only modal elements: nothing drawn
// outside a modal layer takes a touch until every such layer is hidden again. A layer that only needs to be seen
// over those marks (a countdown over the view) clears takesPointer: it draws on top and leaves the pointer be.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

class ModalLayer : public Component {
public:
  bool takesPointer = true;

  static void Describe(TypeBuilder<ModalLayer>& t) { t.Field("takesPointer", &ModalLayer::takesPointer); }
};

}  // namespace peek
