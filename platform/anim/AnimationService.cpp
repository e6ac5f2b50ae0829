// Per-frame stepping of the Animators, in the order the Animator header documents.
#include "platform/anim/AnimationService.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace peek {

AnimationService* AnimationService::Current() { return World::Get().FindService<AnimationService>(); }

void AnimationService::Register(Animator& animator) {
  for (const Ref<Animator>& r : animators_)
    if (r.Get() == &animator) return;
  animators_.emplace_back(&animator);
}

void AnimationService::OnSceneLoaded(const nlohmann::json&) {
  std::size_t count = 0;
  World::Get().ForEachComponent<Animator>(
      [&count](Animator& a) {
        a.Prepare();
        ++count;
      },
      true);
  // Room for every animator of the scene, also those of groups that activate later in play.
  animators_.reserve(animators_.size() + count);  // the last scene's go at the next step
  running_.reserve(count);
}

void AnimationService::OnAnimate(float deltaTime) {
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r; }),
                   animators_.end());
  running_.clear();
  for (const Ref<Animator>& r : animators_)
    if (Animator* a = r.Get(); a->isActiveAndEnabled()) running_.push_back(a);
  // Each step for all characters before the next, so events and root-motion handlers of one character
  // see the others in the same phase. Refs are re-checked: an event may destroy an object only at the
  // end of the frame, but may disable a component now.
  for (Animator* a : running_)
    if (a->isActiveAndEnabled()) a->AdvanceStateMachines(deltaTime);
  for (Animator* a : running_)
    if (a->isActiveAndEnabled()) a->ApplyRootMotion();
  for (Animator* a : running_)
    if (a->isActiveAndEnabled()) a->ApplyPose();
  for (Animator* a : running_)
    if (a->isActiveAndEnabled()) a->RunIKPass();
  for (Animator* a : running_) a->UpdateVelocity(deltaTime);
}

}  // namespace peek
