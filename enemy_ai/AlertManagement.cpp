// Alert relay from the player's shots to the enemies around them.
#include "enemy_ai/AlertManagement.h"

#include "enemy_ai/AiQueryCounters.h"

#include <any>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace EnemyAI {

void AlertManagement::OnStart() { InvokeRepeating("PingAlert", 1.0f, 1.0f); }

void AlertManagement::RootAlertNearby(peek::Vec3 origin) {
  current_ = origin;
  alert_ = true;
}

void AlertManagement::PingAlert() {
  if (!alert_) return;
  alert_ = false;
  AlertNearby(current_, current_, 0);
}

void AlertManagement::AlertNearby(const peek::Vec3& origin, const peek::Vec3& target, int wave) {
  if (wave > extraWaves) return;
  ++AiQueryCounters::Get().overlaps;
  const std::vector<peek::Collider*> heard = peek::Physics::OverlapSphere(origin, alertRadius, alertMask);
  // Receivers may react by destroying things; hold references, not pointers, across the sends.
  std::vector<peek::Ref<peek::Collider>> refs(heard.begin(), heard.end());
  const std::any arg = target;
  for (const peek::Ref<peek::Collider>& c : refs) {
    peek::Collider* collider = c.Get();
    if (!collider) continue;
    const peek::Vec3 at = collider->transform().position();
    peek::World::Get().SendMessageUpwards(collider->owner(), "AlertCallback", arg,
                                          peek::SendOptions::DontRequireReceiver);
    AlertNearby(at, target, wave + 1);
  }
}

}  // namespace EnemyAI
