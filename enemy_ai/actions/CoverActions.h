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

  FocusMoveAction() { progress_.reserve(64); }  // the table's room for a level's soldiers, made with the asset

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
  // An entry made ahead for one soldier's first entry in play, so that entering allocates nothing; each
  // soldier's controller asks for one at scene load.
  static void PrepareEntry();

private:
  using ProgressMap = std::unordered_map<std::int32_t, Progress>;
  Progress& EntryFor(std::int32_t identity);

  ProgressMap progress_;  // by controller identity
};

}  // namespace EnemyAI
