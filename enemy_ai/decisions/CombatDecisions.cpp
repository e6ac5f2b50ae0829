// Engagement, clear shot and cover advance.
#include "enemy_ai/decisions/CombatDecisions.h"

#include "enemy_ai/AiQueryCounters.h"
#include "enemy_ai/StateController.h"
#include "platform/core/Random.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"

namespace EnemyAI {

using peek::Vec3;

// Answers the yes-or-no questions of a fight by joining the sense decisions with timers and
// counters kept in the controller. Asking has side effects: a sense that says yes may also write
// personalTarget and targetInSight. EngageDecision zeroes blindEngageTimer, which the attack and
// cover actions advance. AdvanceCoverDecision needs OnEnableDecision first, since its count and
// its draw are made there.
bool EngageDecision::Decide(StateController& c) {
  if ((isViewing && isViewing->Decide(c)) || (targetNear && targetNear->Decide(c))) {
    c.variables.blindEngageTimer = 0.0f;
    return true;
  }
  return c.variables.blindEngageTimer < c.blindEngageTime;
}

bool ClearShotDecision::Decide(StateController& c) { return (targetNear && targetNear->Decide(c)) || HaveClearShot(c); }

bool ClearShotDecision::HaveClearShot(StateController& c) {
  const float r = c.nav ? c.nav->radius : 0.0f;
  const GeneralStats* stats = c.generalStats.get();
  const float above = stats ? stats->aboveCoverHeight : 0.0f;
  const peek::LayerMask mask = stats ? (stats->coverMask | stats->obstacleMask) : 0;
  // Raising the centre by the radius puts the bottom of the sphere at aboveCoverHeight: with 1.5
  // and a radius of 0.5 the centre is 2.0 up and the sphere clears cover up to 1.5.
  const Vec3 origin = c.transform().position() + peek::kUp * (above + r);
  const Vec3 d = c.personalTarget - origin;
  // Cover right in front of the enemy blocks the shot however open the rest of the line is.
  AiQueryCounters& counters = AiQueryCounters::Get();
  ++counters.sphereCasts;
  if (peek::Physics::SphereCast(origin, r, d, c.nearRadius, mask)) return false;
  ++counters.rays;
  // The ray ends at the target's last known position, so walls behind it do not block the shot.
  const auto hit = peek::Physics::Raycast(origin, d, peek::Magnitude(d), mask);
  if (!hit) return true;
  peek::SceneObject* target = c.aimTarget.Get();
  // Roots are compared because the collider hit may be any part of the target's hierarchy.
  return target && hit->object && hit->object->transform().root() == target->transform().root();
}

void AdvanceCoverDecision::OnEnableDecision(StateController& c) {
  c.variables.waitRounds += 1;
  const int chance = c.classStats ? c.classStats->changeCoverChance : 0;
  // A chance of 30 gives yes when the draw is below 0.3. Drawing once per entry keeps the answer
  // from being rolled again on each call.
  c.variables.advanceCoverDecision = peek::Random::value() < static_cast<float>(chance) / 100.0f;
}

bool AdvanceCoverDecision::Decide(StateController& c) {
  // With waitRounds 1, the first entry counts 1 and is refused; the second counts 2 and goes on.
  // The reset below then makes later calls in the same entry return false.
  if (c.variables.waitRounds <= waitRounds) return false;
  c.variables.waitRounds = 0;
  return c.variables.advanceCoverDecision && !(targetNear && targetNear->Decide(c));
}

}  // namespace EnemyAI
