// The shared target probe of the sense decisions.
#include "enemy_ai/Decision.h"

#include "enemy_ai/StateController.h"
#include "platform/physics/Physics.h"

namespace EnemyAI {

bool Decision::CheckTargetsInRadius(StateController& controller, float radius, const HandeTargets& handleTargets) {
  if (controller.AimTargetDead()) return false;
  const peek::LayerMask mask = controller.generalStats ? controller.generalStats->targetMask : 0;
  const std::vector<peek::Collider*> targets =
      peek::Physics::OverlapSphere(controller.transform().position(), radius, mask);
  return handleTargets(controller, !targets.empty(), targets);
}

}  // namespace EnemyAI
