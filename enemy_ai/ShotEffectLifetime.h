// Removes a spawned shot effect (tracer, sparks, bullet hole) a fixed time after it appears, so a long
// fight does not pile up effects.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace EnemyAI {

class ShotEffectLifetime : public peek::Component {
public:
  float seconds = 1.0f;  ///< game-clock seconds from the first frame to removal

  void OnStart() override;
  static void Describe(peek::TypeBuilder<ShotEffectLifetime>& t) {
    t.Field("seconds", &ShotEffectLifetime::seconds).Range(0, peek::kNoLimit);
  }
};

}  // namespace EnemyAI
