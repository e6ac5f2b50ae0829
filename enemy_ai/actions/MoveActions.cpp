// Patrol, search, going to a shot spot, turning toward the target, leaving the focus.
#include "enemy_ai/actions/MoveActions.h"

#include "enemy_ai/actions/ActionSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"

namespace EnemyAI {

using namespace ActionSupport;

// Moves an enemy by setting its focus, destination and speed on the controller. Entry hooks clear
// what an earlier state left behind, such as the aim, the crouch or the cover spot, and
// personalTarget is the place that searching, shot-spot and focus moves head for or face. A
// destination combined with speed 0 makes the agent turn without walking.
void PatrolAction::OnEnableAction(StateController& c) {
  DropAim(c);
  SetCrouch(c, false);
  c.personalTarget = peek::kNoPoint;
  c.SetCoverSpot(peek::kNoPoint);
  c.focusSight = false;
}

void PatrolAction::Patrol(StateController& c) {
  if (c.patrolWayPoints.empty()) return;
  c.focusSight = false;
  peek::NavMeshAgent* nav = c.nav.Get();
  if (!nav) return;
  nav->speed = c.generalStats->patrolSpeed;
  const int count = static_cast<int>(c.patrolWayPoints.size());
  // Must come before the list is indexed, as the route may be shorter than when the index was last
  // stored.
  if (c.waypointIndex < 0 || c.waypointIndex >= count) c.waypointIndex = 0;
  // While a path is still being computed, the remaining distance does not describe it yet; without
  // the pending test a new leg could count as already finished.
  if (nav->remainingDistance() <= nav->stoppingDistance && !nav->pathPending()) {
    c.variables.patrolTimer += peek::Time::deltaTime();
    if (c.variables.patrolTimer >= c.generalStats->patrolWaitTime) {
      // With three waypoints the index runs 0, 1, 2, 0; with a single one it stays at 0.
      c.waypointIndex = (c.waypointIndex + 1) % count;
      c.variables.patrolTimer = 0.0f;
    }
  }
  peek::SceneObject* waypoint = c.patrolWayPoints[static_cast<std::size_t>(c.waypointIndex)].Get();
  if (!waypoint) {
    peek::Log::Warning("No waypoints assigned for " + c.owner().name + ", enemy will remain idle");
    // The enemy becomes its own only waypoint, so the next call finds a valid one and the warning
    // is not logged again.
    c.patrolWayPoints = {&c.owner()};
    c.waypointIndex = 0;
    c.StopHere();
    return;
  }
  c.RequestDestination(waypoint->transform().position());
}

void SearchAction::OnEnableAction(StateController& c) {
  c.focusSight = false;
  DropAim(c);
  SetCrouch(c, false);
  c.SetCoverSpot(peek::kNoPoint);
}

void SearchAction::Act(StateController& c) {
  if (peek::IsNoPoint(c.personalTarget)) {
    c.StopHere();
    return;
  }
  SetSpeed(c, c.generalStats->chaseSpeed);
  c.RequestDestination(c.personalTarget);
}

void GoToShotSpotAction::OnEnableAction(StateController& c) {
  c.focusSight = false;
  c.RequestDestination(c.personalTarget);
  SetSpeed(c, c.generalStats->chaseSpeed);
  DropAim(c);
}

void SpotFocusAction::Act(StateController& c) {
  c.RequestDestination(c.personalTarget);
  SetSpeed(c, 0.0f);
}

void ExitFocusAction::OnEnableAction(StateController& c) {
  c.focusSight = false;
  c.variables.feelAlert = false;
  // A sound alert left set would make the next HearDecision answer yes at once.
  c.variables.hearAlert = false;
  c.SetStrafing(false);
  c.RequestDestination(c.personalTarget);
  SetSpeed(c, 0.0f);
}

}  // namespace EnemyAI
