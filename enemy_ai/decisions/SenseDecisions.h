// The senses: sight (LookDecision), hearing (HearDecision) and a sense of configurable reach
// (FocusDecision). Each probes for the enemy's targets with CheckTargetsInRadius and, when it finds the
// target, tells the controller where it is.
#pragma once

#include <cstdint>
#include <vector>

#include "enemy_ai/Decision.h"
#include "platform/math/Types.h"

namespace EnemyAI {

// Sight: the target within viewRadius, inside half the view angle of the enemy's facing, not behind cover.
class LookDecision : public Decision {
public:
  bool Decide(StateController& controller) override;
  bool MyHandleTargets(StateController& controller, bool hasTargets, const std::vector<peek::Collider*>& targets);
};

// Hearing: an alert, or the target moving within the perception radius. The positions it compares live in
// the asset, shared by every enemy that uses it; each entry into a state that tests it resets them.
class HearDecision : public Decision {
public:
  bool Decide(StateController& controller) override;
  void OnEnableDecision(StateController& controller) override;
  bool MyHandleTargets(StateController& controller, bool hasTargets, const std::vector<peek::Collider*>& targets);

  peek::Vec3 lastPos() const { return lastPos_; }

private:
  peek::Vec3 lastPos_ = peek::kNoPoint;
  peek::Vec3 currentPos_ = peek::kNoPoint;
};

// A sense whose reach is the enemy's near, perception or view radius; having been hit counts as sensing
// for the two longer ones while the line to the target is clear.
class FocusDecision : public Decision {
public:
  enum class Sense : std::int32_t { NEAR = 0, PERCEPTION = 1, VIEW = 2 };

  Sense sense = Sense::NEAR;
  bool invalidateCoverSpot = false;  ///< give up the claimed cover spot when the target is sensed

  bool Decide(StateController& controller) override;
  // Takes the reach from the entering enemy; the asset keeps it for every enemy that shares it.
  void OnEnableDecision(StateController& controller) override;
  bool MyHandleTargets(StateController& controller, bool hasTargets, const std::vector<peek::Collider*>& targets);

  float radius() const { return radius_; }
  static void Describe(AiAssetBuilder<FocusDecision>& b);

private:
  float radius_ = 0.0f;
};

}  // namespace EnemyAI

template <>
struct peek::EnumNames<EnemyAI::FocusDecision::Sense> {
  static constexpr const char* names[] = {"NEAR", "PERCEPTION", "VIEW"};
};
