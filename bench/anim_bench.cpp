// Cost of the animation step for a crowd of characters: state machines, damped parameters, poses on a
// full humanoid skeleton and the IK pass, as one frame of the animation service.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/anim/AnimationModule.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace peek {
namespace {

void BM_AnimateCharacters(benchmark::State& state) {
  Log::SetConsoleEcho(false);
  World::Reset();
  InitAnimation(PlatformOptions{}, nullptr);
  const int count = static_cast<int>(state.range(0));
  const char* controllers[] = {"anim/soldier.json", "anim/ai_enemy.json", "anim/cover_enemy.json"};
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    SceneObject* o = World::Get().CreateObject("Character " + std::to_string(i));
    o->transform().SetPosition(Vec3(static_cast<float>(i), 0, 0));
    Animator* a = o->AddComponent<Animator>();
    a->SetController(controllers[i % 3]);
    animators.push_back(a);
  }
  AnimationService* service = AnimationService::Current();
  const float dt = 1.0f / 60.0f;
  const int speed = Animator::StringToHash("Speed");
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < animators.size(); ++i) {
      // Characters start and stop running at different times, so transitions keep happening.
      const bool running = ((frame + static_cast<int>(i) * 7) / 90) % 2 == 0;
      animators[i]->SetFloat(speed, running ? 3.0f : 0.0f, 0.1f, dt);
    }
    service->OnAnimate(dt);
  }
  state.SetItemsProcessed(state.iterations() * count);
  ShutdownAnimation();
}
BENCHMARK(BM_AnimateCharacters)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace peek

BENCHMARK_MAIN();
