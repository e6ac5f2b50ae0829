// The directional light: shines along its object's forward axis. One is used (the first enabled).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {

class Light : public Component {
public:
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;         ///< multiplier of color (0..8)
  float ambientIntensity = 0.35f;  ///< light that reaches faces turned away (0..1)

  static void Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("ambientIntensity", &Light::ambientIntensity);
  }
};

}  // namespace peek
