// Alert relay from the player's shots to the enemies around them.
#include "enemy_ai/AlertManagement.h"

#include "enemy_ai/AiQueryCounters.h"

#include <algorithm>
#include <any>
#include <deque>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace EnemyAI {

namespace {
struct AlertLevel {
  std::vector<peek::Ref<peek::Collider>> refs;
  std::any arg = peek::Vec3{0.0f};
};
struct AlertBuffers {
  std::vector<peek::Collider*> heard;
  std::deque<AlertLevel> levels;  // growing at the end keeps references to the levels in use
  std::size_t depth = 0;
};
AlertBuffers& Buffers() {
  static AlertBuffers buffers;
  return buffers;
}
}  // namespace

void AlertManagement::OnStart() { InvokeRepeating("PingAlert", 1.0f, 1.0f); }

void AlertManagement::OnSceneLoaded() {
  // Room for an alert that reaches every collider on the alert layers, for each tier and one receiver's
  // own alert on top, made before play.
  std::size_t hearing = 0;
  peek::World::Get().ForEachComponent<peek::Collider>(
      [this, &hearing](peek::Collider& c) { hearing += (alertMask & (1u << c.owner().layer)) != 0; }, true);
  AlertBuffers& buffers = Buffers();
  buffers.heard.reserve(hearing);
  const std::size_t tiers = static_cast<std::size_t>(std::max(extraWaves, 0)) + 2;
  if (buffers.levels.size() < tiers) buffers.levels.resize(tiers);
  for (AlertLevel& level : buffers.levels) level.refs.reserve(hearing);
}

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
  // Buffers kept between alerts, one per nesting level (each wave, and a receiver that alerts in turn,
  // walks its own), so an alert in play allocates nothing once they have grown. The argument too: a
  // position does not fit in std::any's own storage, and is written into the kept one in place.
  AlertBuffers& buffers = Buffers();
  std::vector<peek::Collider*>& heard = buffers.heard;
  std::deque<AlertLevel>& levels = buffers.levels;
  std::size_t& depth = buffers.depth;
  if (levels.size() <= depth) levels.resize(depth + 1);
  std::vector<peek::Ref<peek::Collider>> refs = std::move(levels[depth].refs);
  std::any& arg = levels[depth].arg;
  *std::any_cast<peek::Vec3>(&arg) = target;
  ++depth;
  peek::Physics::OverlapSphere(heard, origin, alertRadius, alertMask);
  // Receivers may react by destroying things; hold references, not pointers, across the sends.
  refs.assign(heard.begin(), heard.end());
  for (const peek::Ref<peek::Collider>& c : refs) {
    peek::Collider* collider = c.Get();
    if (!collider) continue;
    const peek::Vec3 at = collider->transform().position();
    peek::World::Get().SendMessageUpwards(collider->owner(), "AlertCallback", arg,
                                          peek::SendOptions::DontRequireReceiver);
    AlertNearby(at, target, wave + 1);
  }
  --depth;
  refs.clear();
  levels[depth].refs = std::move(refs);
}

}  // namespace EnemyAI
