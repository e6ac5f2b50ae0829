// The look of the open air around a scene: a sky gradient drawn behind everything, the light that the sky
// and the ground bounce onto surfaces, and distance fog that fades far things into the horizon colour.
// One is used (the first enabled); without one the first camera clears to its background colour.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {

class Atmosphere : public Component {
public:
  Color skyTop{0.25f, 0.45f, 0.75f, 1.0f};      ///< straight up
  Color skyHorizon{0.75f, 0.8f, 0.85f, 1.0f};   ///< at the horizon; also the fog colour
  Color ground{0.35f, 0.32f, 0.28f, 1.0f};      ///< below the horizon, and the light bounced from below
  float fogStart = 25.0f;  ///< metres from the camera where fog begins (>= 0)
  float fogEnd = 90.0f;    ///< metres where fog hides everything; <= fogStart: no fog

  static void Describe(TypeBuilder<Atmosphere>& t) {
    t.Field("skyTop", &Atmosphere::skyTop)
        .Field("skyHorizon", &Atmosphere::skyHorizon)
        .Field("ground", &Atmosphere::ground)
        .Field("fogStart", &Atmosphere::fogStart).Range(0, kNoLimit)
        .Field("fogEnd", &Atmosphere::fogEnd);
  }
};

}  // namespace peek
