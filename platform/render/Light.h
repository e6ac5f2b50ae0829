// The directional light: shines along its object's forward axis. One is used (the first enabled).
// It casts shadows over a square of the scene in front of the camera, at the quality the player chose
// (the stored setting "shadowQuality": 0 off, 1 low, 2 high).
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
  bool shadows = true;             ///< cast shadows (when the quality setting is not off)
  float shadowDistance = 40.0f;    ///< metres in front of the camera that receive shadows (1..500)

  static void Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity).Range(0, 8)
        .Field("ambientIntensity", &Light::ambientIntensity).Range(0, 1)
        .Field("shadows", &Light::shadows)
        .Field("shadowDistance", &Light::shadowDistance).Range(1, 500);
  }
};

}  // namespace peek
