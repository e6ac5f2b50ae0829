// Touch controls of the demo player: a thumb stick that feeds the "Horizontal" and "Vertical" axes and a fire
// button that holds "Fire1", the same axes the keys feed, so the player's scripts read one input either way.
// Each control follows its own finger, so moving and firing work at once; a finger that begins elsewhere is
// left to the rest of the game. While no finger is on a control the axes are the keys' again. A finger that
// begins while a modal panel shows is not taken.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {
class RectTransform;
}

class DemoTouchControls : public peek::Component {
public:
  peek::Ref<peek::RectTransform> stick;  ///< the stick's base: a finger down in it takes the stick
  peek::Ref<peek::RectTransform> knob;   ///< moved with the finger, within the base
  peek::Ref<peek::RectTransform> fire;   ///< a finger down in it holds the fire button

  // The stick's value for a finger at `finger` over a base centred at `centre` with radius `radius` (pixels):
  // the offset over the radius, no longer than 1.
  static peek::Vec2 StickValue(peek::Vec2 finger, peek::Vec2 centre, float radius);
  peek::Vec2 value() const { return value_; }
  bool firing() const { return fireFinger_ >= 0; }

  void OnUpdate() override;
  void OnDisable() override;

  static void Describe(peek::TypeBuilder<DemoTouchControls>& t) {
    t.Field("stick", &DemoTouchControls::stick).Field("knob", &DemoTouchControls::knob).Field("fire", &DemoTouchControls::fire);
  }

private:
  void Feed();
  void Release();
  int stickFinger_ = -1, fireFinger_ = -1;
  peek::Vec2 value_{0.0f};
  bool feeding_ = false;
};
