// The decisions that read one fact of the enemy: the burst is over, it was hit, it reached its point, it
// should hide, its target is dead, it has waited long enough.
#pragma once

#include "enemy_ai/Decision.h"

namespace EnemyAI {

// True once the burst's rounds are fired.
class EndBurstDecision : public Decision {
public:
  bool Decide(StateController& controller) override;
};

// True while the enemy knows it was hit (set by its health, cleared by the actions).
class FeelAlertDecision : public Decision {
public:
  bool Decide(StateController& controller) override;
};

// True when the agent is within its stopping distance of the path's end and no path is pending.
class ReachedPointDecision : public Decision {
public:
  bool Decide(StateController& controller) override;
};

// True when the burst is over, the cover wait has not run out and the enemy holds a cover spot.
class TakeCoverDecision : public Decision {
public:
  bool Decide(StateController& controller) override;
};

// True when the health on the aim target's root is dead; an error line and false without one.
class TargetDeadDecision : public Decision {
public:
  bool Decide(StateController& controller) override;
};

// True once a random wait in [0, maxTimeToWait] seconds of game time has passed since the state began.
// The drawn wait and the start time live in the asset: every enemy that shares it shares them.
class WaitedDecision : public Decision {
public:
  float maxTimeToWait = 0.0f;  ///< seconds

  bool Decide(StateController& controller) override;
  void OnEnableDecision(StateController& controller) override;

  float timeToWait() const { return timeToWait_; }
  static void Describe(AiAssetBuilder<WaitedDecision>& b) { b.Field("maxTimeToWait", &WaitedDecision::maxTimeToWait).Range(0, peek::kNoLimit); }

private:
  float timeToWait_ = 0.0f;
  float startTime_ = 0.0f;
};

}  // namespace EnemyAI
