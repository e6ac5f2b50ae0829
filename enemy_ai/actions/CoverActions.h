// The actions around cover: choose a spot and run to it, wait behind it, go back to it, and move to it
// while keeping the target in view.
#pragma once

#include "enemy_ai/Action.h"
#include "enemy_ai/decisions/CombatDecisions.h"
#include <cstdint>
#include <unordered_map>

#include "platform/math/Types.h"

namespace EnemyAI {

// On entry: asks the shared cover finder for a spot, claims it when it is nearer the target than the one
// held and no other enemy holds one within nearRadius, and runs there at evadeSpeed.
class FindCoverAction : public Action {
public:
  void Act(StateController&) override {}
  void OnEnableAction(StateController& controller) override;
};

// Waits behind cover for 2 to 4 seconds (0.1 without a spot), crouched and turned toward the target.
class TakeCoverAction : public Action {
public:
  void Act(StateController& controller) override;
  void OnEnableAction(StateController& controller) override;
  void Rotating(StateController& controller);

private:
  static constexpr int coverMin = 2;  ///< seconds, inclusive
  static constexpr int coverMax = 5;  ///< seconds, exclusive
};

// Back to the claimed spot at chaseSpeed (weapon down when it is farther than 0.5 m); stands where it is
// without one.
class ReturnToCoverAction : public Action {
public:
  void Act(StateController& controller) override;
  void OnEnableAction(StateController& controller) override;
};

// Turns to the target on the spot, then strafes to where the agent was heading, raising the weapon
// whenever a clear shot opens (and stopping there unless it is heading for its cover spot). The turn's
// progress and the destination are kept per enemy: shared, one enemy's entry would send every other enemy
// of the asset to its destination.
class FocusMoveAction : public Action {
public:
  AiRef<ClearShotDecision> clearShotDecision;

  void Act(StateController& controller) override;
  void OnEnableAction(StateController& controller) override;

  static void Describe(AiAssetBuilder<FocusMoveAction>& b) {
    b.Field("clearShotDecision", &FocusMoveAction::clearShotDecision);
  }

  // This enemy's destination and whether it has turned to the target; none before its first entry.
  struct Progress {
    peek::Vec3 currentDest{0.0f};
    bool aligned = false;
  };
  const Progress* ProgressOf(const StateController& controller) const;

private:
  std::unordered_map<std::int32_t, Progress> progress_;  // by controller identity
};

}  // namespace EnemyAI
