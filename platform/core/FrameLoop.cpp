// One frame of the world, in the fixed order documented in World.h.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/WorldInternals.h"

namespace peek {

namespace {
// Advances the world by one frame: clocks first, then fixed physics steps, starts, update hooks,
// rendering and the end of frame. Hooks run only on started components, so RunStarts comes before
// the update hook. Destroys and a pending scene load wait until the hooks and services are done.
constexpr int kMaxPhysicsStepsPerFrame = 8;  // a long frame catches up at most 0.16 s of physics
}

void World::Step(float frameSeconds) {
  // The negated test also turns NaN into 0, which would otherwise stay in the running clocks.
  if (!(frameSeconds >= 0.0f)) frameSeconds = 0.0f;
  clock_.unscaledDeltaTime = frameSeconds;
  clock_.deltaTime = frameSeconds * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += frameSeconds;
  ++clock_.frameCount;

  RunPhysicsSteps();
  for (EngineService* s : services_) s->OnSampleInput(frameSeconds);
  RunStarts();
  RunHook(kHookUpdate, &Component::OnUpdate);
  RunScheduled();
  RunRoutines();
  for (EngineService* s : services_) s->OnAnimate(clock_.deltaTime);
  RunHook(kHookLateUpdate, &Component::OnLateUpdate);
  for (EngineService* s : services_) s->OnRender();
  RunHook(kHookInterfacePass, &Component::OnInterfacePass);
  for (EngineService* s : services_) s->OnPresent();
  for (EngineService* s : services_) s->OnEndFrame();
  FlushDestroys();
  if (hasPendingScene_) {
    // Cleared before the load, so a request that sets the flag during it is kept for the next
    // frame.
    hasPendingScene_ = false;
    DoSceneLoad(pendingScene_);
  }
}

void World::RunPhysicsSteps() {
  double& acc = impl_->physicsAccumulator;
  acc += clock_.deltaTime;
  const float frameDelta = clock_.deltaTime;
  int steps = 0;
  // With a 0.02 step, a 0.05 frame runs two steps and carries 0.01 over. The small tolerance keeps
  // rounding from delaying a step that is due.
  while (acc >= Clock::kPhysicsStep - 1e-7 && steps < kMaxPhysicsStepsPerFrame) {
    acc -= Clock::kPhysicsStep;
    ++steps;
    clock_.inPhysicsStep = true;
    // Physics hooks read the step length as deltaTime; the frame's own value is put back after
    // each step.
    clock_.deltaTime = Clock::kPhysicsStep;
    RunHook(kHookPhysicsStep, &Component::OnPhysicsStep);
    for (EngineService* s : services_) s->OnPhysicsStep(Clock::kPhysicsStep);
    clock_.inPhysicsStep = false;
    clock_.deltaTime = frameDelta;
  }
  // Drops the backlog after a long frame: one of 1 s runs eight steps and discards the remaining
  // 0.84 s.
  if (steps == kMaxPhysicsStepsPerFrame && acc > Clock::kPhysicsStep) acc = 0.0;
}

void World::RunStarts() {
  auto& running = impl_->startRunning;
  running.clear();
  // Swapping first means a start queued by OnStart waits for the next call instead of growing the
  // list being walked.
  std::swap(running, impl_->startQueue);
  for (auto& ref : running) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    if (c->hooks_ & kHookStart) c->OnStart();
  }
  running.clear();
}

void World::RunHook(std::uint32_t bit, void (Component::*hook)()) {
  // Index loop: hooks may add components (appended, not started yet) while we walk.
  for (std::size_t i = 0; i < frameHooked_.size(); ++i) {
    Component* c = frameHooked_[i];
    if (c && (c->hooks_ & bit) && c->started_ && c->isActiveAndEnabled()) (c->*hook)();
  }
}

}  // namespace peek
