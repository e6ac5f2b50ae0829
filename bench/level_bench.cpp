// Cost of the gameplay level as the game runs it headless: one frame of "Sablo 1" (mean and percentiles, with
// heap allocations per frame), the allocations of the first frames after a load, and a whole load of the scene
// (content parse, objects, navigation mesh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "app/host/Autoplay.h"
#include "app/host/HeadlessHost.h"
#include "flow/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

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

// Frame times of one run, as percentiles in microseconds.
void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * static_cast<double>(us.size())))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p95_us"] = at(0.95);
  state.counters["p99_us"] = at(0.99);
}

// One frame of "Sablo 1" from the confirmed objective on: the run to the first cover point and, with the
// bot playing (argument 1), the fights after it. Reports the mean (the benchmark's own time), the 50th,
// 95th and 99th percentile of single frames, and heap allocations per frame.
void BM_LevelFrame(benchmark::State& state) {
  if (!Start() || !World::Get().LoadSceneNow("Sablo 1")) {
    state.SkipWithError("the level did not load");
    return;
  }
  const bool autoplay = state.range(0) != 0;
  World& w = World::Get();
  AutoplayBot bot;
  for (int i = 0; i < 200; ++i) w.Step(1.0f / 60.0f);  // past the countdown
  if (GamePlayManager::instance) GamePlayManager::instance->OkObjectiveBtn();
  std::vector<double> us;
  us.reserve(1u << 20);
  long before = bench_support::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (autoplay) bot.Tick(1.0f / 60.0f);
    const auto t0 = std::chrono::steady_clock::now();
    w.Step(1.0f / 60.0f);
    const auto t1 = std::chrono::steady_clock::now();
    if (us.size() < us.capacity()) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  ReportPercentiles(state, us);
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->ArgName("autoplay")->Unit(benchmark::kMicrosecond);

// The first frames after a load, with the bot playing: how many allocate, and how much. One iteration loads
// the scene (untimed) and runs kWarmupFrames frames.
constexpr int kWarmupFrames = 600;

void BM_LevelFirstFrames(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  World& w = World::Get();
  double allocatingFrames = 0, allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.LoadSceneNow("Sablo 1");
    AutoplayBot bot;
    state.ResumeTiming();
    allocatingFrames = allocations = 0;
    for (int f = 0; f < kWarmupFrames; ++f) {
      bot.Tick(1.0f / 60.0f);
      const long before = bench_support::Allocations();
      w.Step(1.0f / 60.0f);
      const long n = bench_support::Allocations() - before;
      allocations += static_cast<double>(n);
      allocatingFrames += n > 0 ? 1 : 0;
    }
  }
  state.counters["frames"] = kWarmupFrames;
  state.counters["allocating_frames"] = allocatingFrames;
  state.counters["allocations"] = allocations;
}
BENCHMARK(BM_LevelFirstFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The renderer's walk over the level's mesh renderers: through the world's per-class lists, beside the same
// walk done bare (every component of every object, asked with dynamic_cast) over the same loaded level.
void BM_LevelWalk_MeshRenderers(benchmark::State& state) {
  if (!Start() || !World::Get().LoadSceneNow("Sablo 1")) {
    state.SkipWithError("the level did not load");
    return;
  }
  int found = 0;
  for (auto _ : state) {
    found = 0;
    World::Get().ForEachComponent<MeshRenderer>([&found](MeshRenderer& m) { found += m.enabled() ? 1 : 0; });
    benchmark::DoNotOptimize(found);
  }
  state.counters["renderers"] = found;
}
BENCHMARK(BM_LevelWalk_MeshRenderers)->Unit(benchmark::kMicrosecond);

void BM_LevelWalk_MeshRenderers_Bare(benchmark::State& state) {
  if (!Start() || !World::Get().LoadSceneNow("Sablo 1")) {
    state.SkipWithError("the level did not load");
    return;
  }
  std::vector<SceneObject*> objects;
  struct Collect {
    static void Run(SceneObject& o, std::vector<SceneObject*>& acc) {
      acc.push_back(&o);
      for (Transform* c : o.transform().children()) Run(c->owner(), acc);
    }
  };
  for (SceneObject* r : World::Get().Roots()) Collect::Run(*r, objects);
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (SceneObject* o : objects) {
      if (!o->activeInHierarchy()) continue;
      for (const auto& c : o->components())
        if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) found += m->enabled() ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["renderers"] = found;
}
BENCHMARK(BM_LevelWalk_MeshRenderers_Bare)->Unit(benchmark::kMicrosecond);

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
