// Aim at whatever is heard, and show it.
#include "enemy_ai/actions/DebugAimAction.h"

#include "enemy_ai/actions/ActionSupport.h"
#include "platform/physics/Physics.h"

namespace EnemyAI {

// Points the gun at whatever the action's own hearing sense reports. Until something is heard, the
// enemy aims at a spot ahead set on entry; afterwards each yes from the sense moves personalTarget
// to the aim target. The debug lines show the barrel's direction in red and the wanted line in
// green.
void DebugAimAction::OnLoaded() { hearDecision_ = std::make_unique<HearDecision>(); }

void DebugAimAction::OnEnableAction(StateController& c) {
  ActionSupport::RequestAim(c);
  c.personalTarget = c.transform().position() + c.transform().forward() * c.perceptionRadius;
}

void DebugAimAction::Act(StateController& c) {
  if (!hearDecision_) OnLoaded();  // made in code rather than loaded
  if (!hearDecision_->Decide(c)) return;
  c.targetInSight = true;
  c.focusSight = true;
  c.personalTarget = c.aimTarget->transform().position();
  if (EnemyAnimation* anim = c.enemyAnimation.Get())
    if (peek::SceneObject* muzzle = anim->gunMuzzle.Get()) {
      const peek::Vec3 from = muzzle->transform().position();
      peek::Physics::DrawRay(from, -muzzle->transform().right(), {1, 0, 0, 1});
      peek::Physics::DrawLine(from, c.personalTarget, {0, 1, 0, 1});
    }
}

}  // namespace EnemyAI
