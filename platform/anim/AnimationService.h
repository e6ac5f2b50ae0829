// The animation service: advances every live Animator once per frame (state machines and events, root
// motion, poses, the IK pass, movement velocity) in the frame's animation step.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Service.h"

namespace peek {

class Animator;

class AnimationService : public EngineService {
public:
  // The service plugged into the running world, or nullptr.
  static AnimationService* Current();

  void Register(Animator& animator);
  void OnAnimate(float deltaTime) override;
  // Prepares every animator of the new scene, the inactive ones too (Animator::Prepare).
  void OnSceneLoaded(const nlohmann::json& settings) override;
  std::size_t animatorCount() const { return animators_.size(); }
  void Clear() { animators_.clear(); }

private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Animator*> running_;  // this frame's live animators, reused
};

}  // namespace peek
