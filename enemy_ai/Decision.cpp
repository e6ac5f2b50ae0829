// The shared target probe of the sense decisions.
#include "enemy_ai/Decision.h"

#include <deque>

#include "enemy_ai/AiQueryCounters.h"
#include "enemy_ai/StateController.h"
#include "enemy_ai/TargetIndex.h"
#include "platform/physics/Collider.h"

namespace EnemyAI {

namespace {
// One buffer per nesting level, kept between frames and given room at start-up: the senses allocate nothing.
// A deque keeps an outer level's buffer in place when a nested probe adds a level.
std::deque<std::vector<peek::Collider*>> senseBuffers = [] {
  std::deque<std::vector<peek::Collider*>> levels(2);
  for (auto& level : levels) level.reserve(32);
  return levels;
}();
}  // namespace

bool Decision::CheckTargetsInRadius(StateController& controller, float radius, const HandeTargets& handleTargets) {
  if (controller.AimTargetDead()) return false;
  const peek::LayerMask mask = controller.generalStats ? controller.generalStats->targetMask : 0;
  std::deque<std::vector<peek::Collider*>>& buffers = senseBuffers;
  static std::size_t depth = 0;
  if (buffers.size() <= depth) buffers.resize(depth + 1);
  std::vector<peek::Collider*>& targets = buffers[depth];
  ++AiQueryCounters::Get().senseProbes;
  TargetIndex::Overlapping(controller.transform().position(), radius, mask, targets);
  ++depth;
  const bool answer = handleTargets(controller, !targets.empty(), targets);
  --depth;
  return answer;
}

}  // namespace EnemyAI
