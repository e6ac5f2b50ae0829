// The engine's own cost per frame: 1,000 objects with 3 components each, 10,000 pending scheduled calls
// and routines, and heap allocations per frame in steady state (counted by replacing operator new).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace {
using namespace peek;

struct Spinner : Component {
  float angle = 0.0f;
  void OnUpdate() override { angle += Time::deltaTime(); }
};
struct Mover : Component {
  void OnLateUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vec3(0.0f, 0.0f, 1e-4f)); }
};
struct Waiter : Component {
  int calls = 0;
  void Ping() { ++calls; }
  // The first wait of 1000 s outlasts about 60,000 steps of 1/60 s, so a run shorter than that
  // finds the routine still pending. After it, the endless loop waits again instead of finishing.
  Routine Loop() {
    for (;;) co_await WaitSeconds{1000.0f};
  }
  static void Describe(TypeBuilder<Waiter>& t) { t.Method("Ping", &Waiter::Ping); }
};

// Half of `pending` becomes delayed calls and half routines, dealt round the waiters in turn:
// 10,000 over 1,000 objects gives each Waiter five of both. A nonzero `pending` needs at least one
// object, since the index is taken modulo the waiter count.
void Populate(int objects, int pending) {
  World::Reset();
  RegisterComponent<Spinner>("Spinner");
  RegisterComponent<Mover>("Mover");
  RegisterComponent<Waiter>("Waiter");
  World& w = World::Get();
  std::vector<Waiter*> waiters;
  for (int i = 0; i < objects; ++i) {
    SceneObject* o = w.CreateObject("o" + std::to_string(i));
    o->AddComponent<Spinner>();
    o->AddComponent<Mover>();
    waiters.push_back(o->AddComponent<Waiter>());
  }
  for (int i = 0; i < pending / 2; ++i) {
    Waiter* wt = waiters[static_cast<std::size_t>(i) % waiters.size()];
    // Due times lie one second apart, from 1000 s to 5999 s for 5,000 calls, so they do not fall
    // due together.
    wt->Invoke("Ping", 1000.0f + static_cast<float>(i));
    wt->StartRoutine(wt->Loop());
  }
  for (int i = 0; i < 10; ++i) w.Step(1.0f / 60.0f);  // past first-frame hooks
}

void BM_Frame(benchmark::State& state) {
  Populate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  World& w = World::Get();
  // Read after Populate, so the allocations of building the world stay out of the per-frame
  // figure.
  long before = bench_support::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    w.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Frame)->Args({1000, 10000})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

void BM_SendMessageUpwards(benchmark::State& state) {
  Populate(10, 0);
  World& w = World::Get();
  SceneObject* root = w.Find("o0");
  // Neither "mid" nor "leaf" gets a component, so the message climbs two parents to reach the
  // Waiter on "o0".
  SceneObject* leaf = w.CreateObject("leaf", w.CreateObject("mid", root));
  for (auto _ : state) benchmark::DoNotOptimize(w.SendMessageUpwards(*leaf, "Ping"));
}
BENCHMARK(BM_SendMessageUpwards);

}  // namespace

BENCHMARK_MAIN();
