// Removes a one-off effect (a shot trail, impact sparks) once its particle effect has played out: the clones
// made for each shot take themselves away, so nothing accumulates in the scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
class ParticleEffect;
}

class ParticleSystemAutoDestroy : public peek::Component {
public:
  peek::Ref<peek::ParticleEffect> effect;  ///< the effect of this object, taken at start-up

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(peek::TypeBuilder<ParticleSystemAutoDestroy>& t);
};
