// Cost of the gameplay level as the game runs it headless: one frame of "Sablo 1" during the run to the
// first cover point (with heap allocations per frame), and a whole load of the scene (content parse, objects,
// navigation mesh).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "app/host/HeadlessHost.h"
#include "flow/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {
using namespace peek;

bool Start() {
  static bool started = false;
  if (started) return true;
  Log::SetConsoleEcho(false);
  HostOptions o;
  o.prefsPath = ":memory:";
  std::string error;
  started = StartGame(o, false, &error);
  return started;
}

void BM_LevelFrame(benchmark::State& state) {
  if (!Start() || !World::Get().LoadSceneNow("Sablo 1")) {
    state.SkipWithError("the level did not load");
    return;
  }
  World& w = World::Get();
  for (int i = 0; i < 200; ++i) w.Step(1.0f / 60.0f);  // past the countdown
  if (GamePlayManager::instance) GamePlayManager::instance->OkObjectiveBtn();
  long before = bench_support::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    w.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelLoad(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(World::Get().LoadSceneNow("Sablo 1"));
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
