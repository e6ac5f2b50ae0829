// The actions that walk the enemy about without a fight: patrol its waypoints, search where the target
// was, go to where a shot is possible, turn on the spot toward the target, and leave the focus on it.
#pragma once

#include "enemy_ai/Action.h"

namespace EnemyAI {

// Walks the waypoints in turn at patrolSpeed, waiting patrolWaitTime at each.
class PatrolAction : public Action {
public:
  void Act(StateController& controller) override { Patrol(controller); }
  void OnEnableAction(StateController& controller) override;
  void Patrol(StateController& controller);
};

// Runs at chaseSpeed to the target's last known place; stands where it is when there is none.
class SearchAction : public Action {
public:
  void Act(StateController& controller) override;
  void OnEnableAction(StateController& controller) override;
};

// On entry: heads at chaseSpeed for the target's last known place, weapon down.
class GoToShotSpotAction : public Action {
public:
  void Act(StateController&) override {}
  void OnEnableAction(StateController& controller) override;
};

// Turns toward the target on the spot: destination the target, speed 0.
class SpotFocusAction : public Action {
public:
  void Act(StateController& controller) override;
};

// On entry: forgets the alerts and the focus, stops strafing and turns toward the target on the spot.
class ExitFocusAction : public Action {
public:
  void Act(StateController&) override {}
  void OnEnableAction(StateController& controller) override;
};

}  // namespace EnemyAI
