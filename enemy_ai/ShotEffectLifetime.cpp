// A spawned effect's timed removal.
#include "enemy_ai/ShotEffectLifetime.h"

#include "platform/core/World.h"

namespace EnemyAI {

void ShotEffectLifetime::OnStart() { peek::World::Get().Destroy(&owner(), seconds > 0.0f ? seconds : 0.0f); }

}  // namespace EnemyAI
