// Buttons: a press calls the click handlers (content bindings first, then code listeners).
// A press from the pointer is a touch that begins and ends over the button.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace peek {

class Button : public Selectable {
public:
  ClickEvent onClick;

  static void Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Method("Press", &Button::PressFromContent);
  }

  // Calls the click handlers when the button is interactable. False (and nothing called) otherwise.
  bool Press();

  void OnPointerUp(Vec2 position, bool inside) override {
    if (inside) Press();
  }

private:
  void PressFromContent() { Press(); }
};

}  // namespace peek
