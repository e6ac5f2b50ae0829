// The verbs of the state machine: an action runs every frame while a state that holds it is current, and
// its entry hook runs when such a state becomes current. Actions are shared by every enemy that uses
// them, so their per-enemy memory lives in the controller and its EnemyVariables.
#pragma once

#include "enemy_ai/AiAsset.h"

namespace EnemyAI {

class StateController;

class Action : public AiAsset {
public:
  virtual void Act(StateController& controller) = 0;
  virtual void OnEnableAction(StateController& controller) {}
};

}  // namespace EnemyAI
