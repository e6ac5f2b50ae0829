// Buttons: a press calls the click handlers (content bindings first, then code listeners).
// A press from the pointer is a touch that begins and ends over the button. Controls that act while held
// (the fire button) bind onPress, called when the pointer goes down on the button, and onRelease, called
// once for each onPress when that pointer lifts, wherever it lifts and even if the button was switched off
// or made non-interactable meanwhile, so a hold never outlives the finger.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace peek {

class Button : public Selectable {
public:
  ClickEvent onClick;
  ClickEvent onPress;    ///< pointer down on the interactable button
  ClickEvent onRelease;  ///< that pointer up (or cancelled)

  static void Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Method("Press", &Button::PressFromContent);
  }

  // Calls the click handlers when the button is interactable. False (and nothing called) otherwise.
  bool Press();

  // True while a pointer that went down on this button has not lifted.
  bool isHeld() const { return held_; }
  // The two halves of a hold, as the pointer delivers them (also used by scenario steps). PointerDown is
  // refused (false, nothing called) when the button is not interactable or already held; PointerRelease
  // does nothing unless held.
  bool PointerDown();
  void PointerRelease();

  void OnPointerDown(Vec2) override { PointerDown(); }
  void OnPointerUp(Vec2, bool inside) override {
    PointerRelease();
    if (inside) Press();
  }
  void OnDestroy() override { held_ = false; }

private:
  void PressFromContent() { Press(); }
  bool held_ = false;
};

}  // namespace peek
