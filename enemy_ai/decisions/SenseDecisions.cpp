// Sight, hearing and the configurable sense.
#include "enemy_ai/decisions/SenseDecisions.h"

#include "enemy_ai/StateController.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"

namespace EnemyAI {

using peek::Vec3;

// Turns the colliders around an enemy into answers about its target. Each Decide hands a radius
// and its own MyHandleTargets to CheckTargetsInRadius, and a handler that says yes stores the
// target's place in personalTarget for the actions to use. HearDecision and FocusDecision also
// keep values set in OnEnableDecision, which therefore has to run before Decide.
bool LookDecision::Decide(StateController& c) {
  c.targetInSight = false;
  return CheckTargetsInRadius(c, c.viewRadius, [this](StateController& sc, bool has, const auto& targets) {
    return MyHandleTargets(sc, has, targets);
  });
}

bool LookDecision::MyHandleTargets(StateController& c, bool hasTargets, const std::vector<peek::Collider*>& targets) {
  if (!hasTargets) return false;
  const Vec3 toTarget = targets.front()->transform().position() - c.transform().position();
  const float angle = peek::AngleBetween(c.transform().forward(), toTarget);
  // viewAngle is the whole cone, so 120 sees less than 60 degrees to either side.
  if (angle < c.viewAngle / 2.0f && !c.BlockedSight()) {
    c.targetInSight = true;
    c.personalTarget = c.aimTarget->transform().position();
    return true;
  }
  return false;
}

// Forgetting the positions makes the next place perceived the new baseline for movement.
void HearDecision::OnEnableDecision(StateController&) { lastPos_ = currentPos_ = peek::kNoPoint; }

bool HearDecision::Decide(StateController& c) {
  // One alert gives one yes; personalTarget is left as it is.
  if (c.variables.hearAlert) {
    c.variables.hearAlert = false;
    return true;
  }
  return CheckTargetsInRadius(c, c.perceptionRadius, [this](StateController& sc, bool has, const auto& targets) {
    return MyHandleTargets(sc, has, targets);
  });
}

bool HearDecision::MyHandleTargets(StateController& c, bool hasTargets, const std::vector<peek::Collider*>& targets) {
  if (!hasTargets) return false;
  currentPos_ = targets.front()->transform().position();
  // Only a change of place is heard: a target first perceived at (4, 0, 2) gives no, and at (4, 0,
  // 3) on the next call gives yes.
  if (peek::IsNoPoint(lastPos_) || lastPos_ == currentPos_) {
    lastPos_ = currentPos_;
    return false;
  }
  // The target moved since it was first perceived; lastPos stays, so it is heard until it is back there.
  c.personalTarget = currentPos_;
  return true;
}

void FocusDecision::Describe(AiAssetBuilder<FocusDecision>& b) {
  b.Field("sense", &FocusDecision::sense).Field("invalidateCoverSpot", &FocusDecision::invalidateCoverSpot);
}

// The radius is copied on entry, so a later change to the controller's radii takes effect at the
// next entry.
void FocusDecision::OnEnableDecision(StateController& c) {
  switch (sense) {
    case Sense::NEAR: radius_ = c.nearRadius; break;
    case Sense::PERCEPTION: radius_ = c.perceptionRadius; break;
    case Sense::VIEW: radius_ = c.viewRadius; break;
  }
}

bool FocusDecision::Decide(StateController& c) {
  // An alert counts only with open sight and stays set here; NEAR ignores it and needs the target
  // within its radius.
  if (sense != Sense::NEAR && c.variables.feelAlert && !c.BlockedSight()) return true;
  return CheckTargetsInRadius(c, radius_, [this](StateController& sc, bool has, const auto& targets) {
    return MyHandleTargets(sc, has, targets);
  });
}

bool FocusDecision::MyHandleTargets(StateController& c, bool hasTargets, const std::vector<peek::Collider*>&) {
  // Unlike LookDecision there is no angle test, so a target behind the enemy is felt too.
  if (!hasTargets || c.BlockedSight()) return false;
  // With the spot gone, FindCoverAction will accept any free spot, as the held one then compares
  // as infinitely far.
  if (invalidateCoverSpot) c.SetCoverSpot(peek::kNoPoint);
  c.targetInSight = true;
  c.personalTarget = c.aimTarget->transform().position();
  return true;
}

}  // namespace EnemyAI
