// The decisions of a fight, built on the senses: stay engaged (EngageDecision), a clear line to shoot along
// (ClearShotDecision), and leaving the cover for one nearer the target (AdvanceCoverDecision).
#pragma once

#include "enemy_ai/Decision.h"
#include "enemy_ai/decisions/SenseDecisions.h"

namespace EnemyAI {

// True while the target is seen or near, and for blindEngageTime seconds after (as the actions advance
// blindEngageTimer).
class EngageDecision : public Decision {
public:
  AiRef<LookDecision> isViewing;
  AiRef<FocusDecision> targetNear;

  bool Decide(StateController& controller) override;
  static void Describe(AiAssetBuilder<EngageDecision>& b) {
    b.Field("isViewing", &EngageDecision::isViewing).Field("targetNear", &EngageDecision::targetNear);
  }
};

// True when the target is near, or else when no cover stands right in front of the enemy's raised gun and
// the line to the target's last known position is open or ends on the target itself.
class ClearShotDecision : public Decision {
public:
  AiRef<FocusDecision> targetNear;

  bool Decide(StateController& controller) override;
  bool HaveClearShot(StateController& controller);
  static void Describe(AiAssetBuilder<ClearShotDecision>& b) { b.Field("targetNear", &ClearShotDecision::targetNear); }
};

// Counts the entries into its state; once more than waitRounds have passed it tests, once, whether the
// enemy moves to a cover nearer the target (drawn on entry from changeCoverChance), unless the target is near.
class AdvanceCoverDecision : public Decision {
public:
  int waitRounds = 1;
  AiRef<FocusDecision> targetNear;

  bool Decide(StateController& controller) override;
  void OnEnableDecision(StateController& controller) override;
  static void Describe(AiAssetBuilder<AdvanceCoverDecision>& b) {
    b.Field("waitRounds", &AdvanceCoverDecision::waitRounds).Range(0, peek::kNoLimit).Field("targetNear", &AdvanceCoverDecision::targetNear);
  }
};

}  // namespace EnemyAI
