// The one-fact decisions.
#include "enemy_ai/decisions/SimpleDecisions.h"

#include "enemy_ai/StateController.h"
#include "health/HealthManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"

namespace EnemyAI {

// Each Decide answers from values already kept on the controller, its agent or its target. The
// wait decision is the one here with state of its own: OnEnableDecision has to draw the wait and
// stamp the start before its Decide means anything.
bool EndBurstDecision::Decide(StateController& c) { return c.variables.currentShots >= c.variables.shotsInRound; }

bool FeelAlertDecision::Decide(StateController& c) { return c.variables.feelAlert; }

bool ReachedPointDecision::Decide(StateController& c) {
  const peek::NavMeshAgent* nav = c.nav.Get();
  // A pending path is ruled out because the remaining distance need not belong to the new
  // destination yet.
  return nav && nav->remainingDistance() <= nav->stoppingDistance && !nav->pathPending();
}

bool TakeCoverDecision::Decide(StateController& c) {
  return c.variables.currentShots >= c.variables.shotsInRound && c.variables.waitInCoverTimer <= c.variables.coverTime &&
         !peek::IsNoPoint(c.CoverSpot());
}

bool TargetDeadDecision::Decide(StateController& c) {
  peek::SceneObject* target = c.aimTarget.Get();
  // Health is looked up on the hierarchy's root, so aimTarget may be a child of the object that
  // carries it.
  const HealthManager* health =
      target ? target->transform().root()->owner().GetComponent<HealthManager>() : nullptr;
  if (!health) {
    peek::Log::Error("Assign a health manager to" + c.owner().name);
    return false;
  }
  return health->dead;
}

bool WaitedDecision::Decide(StateController&) { return peek::Time::time() - startTime_ >= timeToWait_; }

void WaitedDecision::OnEnableDecision(StateController&) {
  timeToWait_ = peek::Random::Range(0.0f, maxTimeToWait);
  startTime_ = peek::Time::time();
}

}  // namespace EnemyAI
