// Delivery of hits by message to whatever health component owns the struck collider.
#include "health/HealthManager.h"

#include <any>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"

using namespace peek;

void HealthManager::HitCallback(const DamageInfo& damageInfo) {
  TakeDamage(damageInfo.location, damageInfo.direction, damageInfo.damage, damageInfo.bodyPart.Get(),
             damageInfo.origin.Get());
}

int HealthManager::SendHit(SceneObject& hitObject, const DamageInfo& damageInfo) {
  // One record for the whole path: every receiver sees the same hit.
  return World::Get().SendMessageUpwards(hitObject, "HitCallback", std::any(damageInfo),
                                         SendOptions::DontRequireReceiver);
}
