// Destroys its object in the first frame its particle effect is no longer alive.
#include "combat/ParticleSystemAutoDestroy.h"

#include "platform/core/World.h"
#include "platform/render/ParticleEffect.h"

void ParticleSystemAutoDestroy::OnStart() { effect = GetComponent<peek::ParticleEffect>(); }

// An object without an effect has nothing to wait for and goes at once.
void ParticleSystemAutoDestroy::OnUpdate() {
  peek::ParticleEffect* e = effect.Get();
  if (!e || !e->IsAlive()) peek::World::Get().Destroy(&owner());
}

void ParticleSystemAutoDestroy::Describe(peek::TypeBuilder<ParticleSystemAutoDestroy>& t) {
  t.Field("effect", &ParticleSystemAutoDestroy::effect);
}
