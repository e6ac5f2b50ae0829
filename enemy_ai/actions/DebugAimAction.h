// A development aid: the enemy aims at its target whenever it hears it, with debug lines from the muzzle.
// It keeps its own hearing sense, made when the asset loads and shared by every enemy that uses it.
#pragma once

#include <memory>

#include "enemy_ai/Action.h"
#include "enemy_ai/decisions/SenseDecisions.h"

namespace EnemyAI {

class DebugAimAction : public Action {
public:
  void Act(StateController& controller) override;
  void OnEnableAction(StateController& controller) override;
  void OnLoaded() override;

  HearDecision* hearDecision() const { return hearDecision_.get(); }

private:
  std::unique_ptr<HearDecision> hearDecision_;
};

}  // namespace EnemyAI
