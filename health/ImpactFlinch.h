// A body flinches where it is struck: an impact effect (the blood of a hit) with this component sets the
// "hit" trigger of the character it landed on, so the character's controller plays its hit reaction. The
// character is found by the colliders around the impact point; one without a "hit" trigger is left alone.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeRegistry.h"

class ImpactFlinch : public peek::Component {
public:
  float radius = 0.35f;  ///< metres around the impact point searched for the struck body (> 0)
  peek::LayerMask mask = peek::kAllLayers;  ///< layers of the bodies that flinch

  static void Describe(peek::TypeBuilder<ImpactFlinch>& t) {
    t.Field("radius", &ImpactFlinch::radius).RangeAbove(0).Field("mask", &ImpactFlinch::mask);
  }
  void OnStart() override;
};
