// The tests of the state machine: a transition follows its true or false state by its decision's answer,
// and a decision's entry hook runs when a state that tests it becomes current. The sense decisions share
// CheckTargetsInRadius, which looks for the enemy's targets around it.
#pragma once

#include <functional>
#include <vector>

#include "enemy_ai/AiAsset.h"

namespace peek {
class Collider;
}

namespace EnemyAI {

class StateController;

class Decision : public AiAsset {
public:
  // Called with whether any target was found and the colliders found; its answer is the probe's.
  using HandeTargets =
      std::function<bool(StateController& controller, bool hasTargets, const std::vector<peek::Collider*>& targetsInRadius)>;

  virtual bool Decide(StateController& controller) = 0;
  virtual void OnEnableDecision(StateController& controller) {}

  // False at once when the aim target is dead; otherwise the target-layer colliders overlapping the sphere
  // of `radius` around the enemy go to handleTargets.
  bool CheckTargetsInRadius(StateController& controller, float radius, const HandeTargets& handleTargets);
};

}  // namespace EnemyAI
