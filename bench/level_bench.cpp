// Cost of the gameplay level as the game runs it headless: one frame of "Sablo 1" (mean and percentiles, with
// heap allocations per frame), the allocations of the first frames after a load, and a whole load of the scene
// (content parse, objects, navigation mesh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "app/host/Autoplay.h"
#include "app/host/HeadlessHost.h"
#include "combat/InteractiveWeapon.h"
#include "enemies/Enemy.h"
#include "enemy_ai/AiQueryCounters.h"
#include "enemy_ai/StateController.h"
#include "flow/GamePlayManager.h"
#include "progress/GameConstant.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationService.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLayoutCache.h"
#include "platform/ui/UiService.h"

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

// What changes when anyone fires (or reloads): the rounds in every gun, every enemy's next shot time, every
// state-machine soldier's magazine and the shots the state machines cast (a soldier's magazine counts the
// round some frames after the shot). A frame that leaves it as it was had no shot in it.
struct ShotMark {
  long rounds = 0;
  double nextShots = 0.0;
  std::uint64_t shotsCast = 0;
  bool operator==(const ShotMark&) const = default;
};

ShotMark MarkShots() {
  ShotMark m;
  m.shotsCast = EnemyAI::AiQueryCounters::Get().shotsCast;
  World& w = World::Get();
  w.ForEachComponent<InteractiveWeapon>([&m](InteractiveWeapon& g) { m.rounds += g.mag; }, true);
  w.ForEachComponent<EnemyAI::StateController>([&m](EnemyAI::StateController& c) { m.rounds += c.bullets; }, true);
  w.ForEachComponent<Enemy>([&m](Enemy& e) { m.nextShots += e.nextShootTime; }, true);
  return m;
}

// Allocations of frames split by whether a shot was fired in them.
struct AllocationSplit {
  long quietAllocs = 0, shotAllocs = 0;
  std::int64_t quietFrames = 0, shotFrames = 0, allocatingQuietFrames = 0;
  void Add(bool shot, long allocations) {
    if (shot) {
      shotAllocs += allocations;
      ++shotFrames;
    } else {
      quietAllocs += allocations;
      ++quietFrames;
      allocatingQuietFrames += allocations > 0;
    }
  }
  void Report(benchmark::State& state) const {
    state.counters["quiet_frames"] = static_cast<double>(quietFrames);
    state.counters["shot_frames"] = static_cast<double>(shotFrames);
    state.counters["allocs_per_quiet_frame"] =
        static_cast<double>(quietAllocs) / static_cast<double>(std::max<std::int64_t>(quietFrames, 1));
    state.counters["allocating_quiet_frames"] = static_cast<double>(allocatingQuietFrames);
    state.counters["allocs_per_shot_frame"] =
        static_cast<double>(shotAllocs) / static_cast<double>(std::max<std::int64_t>(shotFrames, 1));
  }
};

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
// 95th and 99th percentile of single frames, and heap allocations per frame, split into frames with a shot
// (anyone's) and frames without.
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
  AllocationSplit split;
  const UiLayoutCounters uiBefore = UiLayoutCache::Get().counters();
  std::int64_t frames = 0;
  // PEEKSHOT_ALLOC_STACKS=1: print the call stacks of the allocations in frames without a shot.
  const bool traceStacks = std::getenv("PEEKSHOT_ALLOC_STACKS") != nullptr;
  for (auto _ : state) {
    ++frames;
    if (autoplay) bot.Tick(1.0f / 60.0f);
    state.PauseTiming();
    const ShotMark before = MarkShots();
    if (traceStacks) bench_support::StartTracing();
    state.ResumeTiming();
    const long allocs = bench_support::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    w.Step(1.0f / 60.0f);
    const auto t1 = std::chrono::steady_clock::now();
    const long spent = bench_support::Allocations() - allocs;
    state.PauseTiming();
    bench_support::StopTracing();
    const bool shot = !(MarkShots() == before);
    if (traceStacks && !shot && spent > 0) {
      std::fprintf(stderr, "frame %lld: %ld allocations\n", static_cast<long long>(frames), spent);
      bench_support::ReportStacks(stderr);
    }
    bench_support::ClearTrace();
    split.Add(shot, spent);
    state.ResumeTiming();
    if (us.size() < us.capacity()) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  split.Report(state);
  ReportPercentiles(state, us);
  const UiLayoutCounters& ui = UiLayoutCache::Get().counters();
  const double f = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["ui_layouts_per_frame"] = static_cast<double>(ui.overlayLayouts - uiBefore.overlayLayouts) / f;
  state.counters["ui_elements_laid_out_per_frame"] =
      static_cast<double>(ui.elementsLaidOut - uiBefore.elementsLaidOut) / f;
  state.counters["ui_world_space_layouts_per_frame"] =
      static_cast<double>(ui.worldSpaceLayouts - uiBefore.worldSpaceLayouts) / f;
  state.counters["ui_element_updates_per_frame"] =
      static_cast<double>(ui.elementUpdates - uiBefore.elementUpdates) / f;
  state.counters["ui_tree_checks_per_frame"] = static_cast<double>(ui.treeChecks - uiBefore.treeChecks) / f;
}
// A fixed number of frames: the percentiles then cover the same stretch of play (the same fights) whatever
// a frame costs; with a time budget a faster build would play further, into heavier fights.
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->ArgName("autoplay")->Unit(benchmark::kMicrosecond)->Iterations(10000);

// The first frames after a load, with the bot playing (argument 1) or no input at all (0): how many
// allocate, and how much, counted from the first frame after the load and split by shots. One iteration
// loads the scene (untimed) and runs kWarmupFrames frames.
constexpr int kWarmupFrames = 1800;

void BM_LevelFirstFrames(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  const bool autoplay = state.range(0) != 0;
  World& w = World::Get();
  AllocationSplit split;
  // PEEKSHOT_ALLOC_STACKS=1: print the call stacks of the allocations in frames without a shot.
  const bool traceStacks = std::getenv("PEEKSHOT_ALLOC_STACKS") != nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    w.LoadSceneNow("Sablo 1");
    AutoplayBot bot;
    split = {};
    state.ResumeTiming();
    for (int f = 0; f < kWarmupFrames; ++f) {
      if (autoplay) bot.Tick(1.0f / 60.0f);
      const ShotMark before = MarkShots();
      if (traceStacks) bench_support::StartTracing();
      const long allocs = bench_support::Allocations();
      w.Step(1.0f / 60.0f);
      const long spent = bench_support::Allocations() - allocs;
      bench_support::StopTracing();
      const bool shot = !(MarkShots() == before);
      if (traceStacks && !shot && spent > 0) {
        std::fprintf(stderr, "frame %d: %ld allocations\n", f, spent);
        bench_support::ReportStacks(stderr);
      }
      bench_support::ClearTrace();
      split.Add(shot, spent);
    }
  }
  state.counters["frames"] = kWarmupFrames;
  split.Report(state);
}
BENCHMARK(BM_LevelFirstFrames)->Arg(0)->Arg(1)->ArgName("autoplay")->Unit(benchmark::kMillisecond)->Iterations(2);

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

// The interface's share of a "Sablo 1" frame with the bot fighting: each iteration steps one frame (timed
// apart as frame_us), then, on that frame's state, does the interface's own work once more (timed as
// interface_us): the walk over the elements drawing each into an overlay (UiService::DrawCanvases, what the
// interface service draws a frame with), and a pointer hit test. "interface_share" is the one over the other.
void BM_LevelInterfaceShare(benchmark::State& state) {
  if (!Start() || !World::Get().LoadSceneNow("Sablo 1")) {
    state.SkipWithError("the level did not load");
    return;
  }
  World& w = World::Get();
  AutoplayBot bot;
  for (int i = 0; i < 200; ++i) w.Step(1.0f / 60.0f);
  if (GamePlayManager::instance) GamePlayManager::instance->OkObjectiveBtn();
  Overlay overlay, top;
  double frameSeconds = 0, interfaceSeconds = 0, elements = 0, canvases = 0, quads = 0;
  std::int64_t frames = 0;
  const UiLayoutCounters before = UiLayoutCache::Get().counters();
  for (auto _ : state) {
    bot.Tick(1.0f / 60.0f);
    const auto t0 = std::chrono::steady_clock::now();
    w.Step(1.0f / 60.0f);
    const auto t1 = std::chrono::steady_clock::now();
    overlay.Clear();
    top.Clear();
    UiService::DrawCanvases(overlay, top);
    benchmark::DoNotOptimize(Ui::HitTest({640.0f, 360.0f}));
    const auto t2 = std::chrono::steady_clock::now();
    elements += static_cast<double>(UiLayoutCache::Get().elementCount());
    canvases += static_cast<double>(UiLayoutCache::Get().canvasCount());
    quads += static_cast<double>(overlay.quadCount() + top.quadCount());
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    interfaceSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++frames;
  }
  const double f = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["frame_us"] = frameSeconds / f * 1e6;
  state.counters["interface_us"] = interfaceSeconds / f * 1e6;
  state.counters["interface_share"] = interfaceSeconds / std::max(frameSeconds, 1e-12);
  const UiLayoutCounters& ui = UiLayoutCache::Get().counters();
  state.counters["ui_layouts_per_frame"] = static_cast<double>(ui.overlayLayouts - before.overlayLayouts) / f;
  state.counters["ui_elements_laid_out_per_frame"] =
      static_cast<double>(ui.elementsLaidOut - before.elementsLaidOut) / f;
  state.counters["ui_elements"] = elements / f;
  state.counters["ui_canvases"] = canvases / f;
  state.counters["ui_quads"] = quads / f;
}
BENCHMARK(BM_LevelInterfaceShare)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A reload of "Sablo 1" (what Next and Replay do) and its first frame, in which the level is switched on and
// the navigation mesh made: the mesh of the same content is taken back. Beside it, the same reload with the
// kept meshes dropped first, so the mesh is built as on a first load.
void BM_LevelReload(benchmark::State& state) {
  if (!Start() || !World::Get().LoadSceneNow("Sablo 1")) {
    state.SkipWithError("the level did not load");
    return;
  }
  NavigationService* nav = NavigationService::Instance();
  const std::uint64_t reuses = nav ? nav->reuseCount() : 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(World::Get().LoadSceneNow("Sablo 1"));
    World::Get().Step(1.0f / 60.0f);
  }
  state.counters["mesh_reuses"] = static_cast<double>(nav ? nav->reuseCount() - reuses : 0);
}
BENCHMARK(BM_LevelReload)->Unit(benchmark::kMillisecond);

void BM_LevelReload_MeshRebuilt(benchmark::State& state) {
  if (!Start() || !World::Get().LoadSceneNow("Sablo 1")) {
    state.SkipWithError("the level did not load");
    return;
  }
  NavigationService* nav = NavigationService::Instance();
  const std::uint64_t builds = nav ? nav->buildCount() : 0;
  for (auto _ : state) {
    // The mesh in use is set aside now and forgotten, so the load's own unload has none to keep.
    if (nav) {
      nav->OnSceneUnloading();
      nav->ForgetKeptMesh();
    }
    benchmark::DoNotOptimize(World::Get().LoadSceneNow("Sablo 1"));
    World::Get().Step(1.0f / 60.0f);
  }
  state.counters["mesh_builds"] = static_cast<double>(nav ? nav->buildCount() - builds : 0);
}
BENCHMARK(BM_LevelReload_MeshRebuilt)->Unit(benchmark::kMillisecond);

// The frames in which a cover point is cleared: its cover and group switch off and the navigation mesh is
// built again without them. The bot plays "Sablo 1" from a fresh load (no mesh kept from before; the level
// the stored progress selects: the first, then the one after it) for up to kPointFrames frames of 1/60 s.
// Each frame's own work is timed, and while a build runs beside the frames they are paced to 1/60 s of wall
// time, as the window's frames are, so the build has the time a player's frames leave it (on one core too).
// Argument 0 builds beside the frames, as the game does; 1 builds inside the frame of the change, the
// counterpart, on the same levels with the same bot. Reported: the builds in play per run, the worst frame
// among those that started or adopted one, and the worst frame and percentiles over all frames.
constexpr int kPointFrames = 2400;

void BM_LevelPointCleared(benchmark::State& state) {
  NavigationService* nav = Start() ? NavigationService::Instance() : nullptr;
  if (!nav) {
    state.SkipWithError("the game did not start");
    return;
  }
  const bool inFrame = state.range(0) != 0;
  nav->SetBuildInBackground(!inFrame);
  World& w = World::Get();
  constexpr float kDt = 1.0f / 60.0f;
  const auto kFrameWall = std::chrono::microseconds(16667);
  std::vector<double> us;  // every iteration's frames
  us.reserve(static_cast<std::size_t>(kPointFrames) * 4);
  double changeWorst = 0.0;
  std::uint64_t builds = 0;
  for (auto _ : state) {
    nav->OnSceneUnloading();
    nav->ForgetKeptMesh();
    w.LoadSceneNow("Sablo 1");
    AutoplayBot bot;
    const std::uint64_t loads = w.sceneLoadCount();
    for (int f = 0; f < kPointFrames; ++f) {
      bot.Tick(kDt);
      const std::uint64_t buildsBefore = nav->buildCount();
      const bool pendingBefore = nav->buildPending();
      const auto t0 = std::chrono::steady_clock::now();
      w.Step(kDt);
      const auto t1 = std::chrono::steady_clock::now();
      if (w.sceneLoadCount() != loads) break;  // the level is over (Next, Replay)
      const double spent = std::chrono::duration<double, std::micro>(t1 - t0).count();
      if (f == 0) continue;  // the load's own frame: the level is switched on and its mesh made
      us.push_back(spent);
      const bool changed = nav->buildCount() != buildsBefore || nav->buildPending() != pendingBefore;
      if (changed) changeWorst = std::max(changeWorst, spent);
      builds += nav->buildPending() && !pendingBefore ? 1 : 0;
      builds += inFrame && nav->buildCount() != buildsBefore ? 1 : 0;
      if (nav->buildPending() || pendingBefore) std::this_thread::sleep_until(t0 + kFrameWall);
    }
  }
  nav->SetBuildInBackground(true);
  state.counters["in_play_builds"] = static_cast<double>(builds) / static_cast<double>(state.iterations());
  state.counters["change_frame_worst_us"] = changeWorst;
  state.counters["frames"] = static_cast<double>(us.size()) / static_cast<double>(state.iterations());
  if (!us.empty()) {
    state.counters["worst_frame_us"] = *std::max_element(us.begin(), us.end());
    ReportPercentiles(state, us);
  }
}
BENCHMARK(BM_LevelPointCleared)->Arg(0)->Arg(1)->ArgName("in_frame")->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LevelLoad(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(World::Get().LoadSceneNow("Sablo 1"));
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

// The bot playing on through level ends: a cleared level's Next and a lost one's Replay load the scene
// again, with the next level (or the same) switched on. Frames without a shot are counted from the first
// frame after each load; a frame that ends in a load is the load's. Argument: the scene's place in the
// build list ("Sablo 1", "Time Trial"). The stored level and mode are put back afterwards.
constexpr int kPlayThroughFrames = 36000;  // ten minutes of play at 60 frames a second

void BM_LevelPlayThrough(benchmark::State& state) {
  const char* const scenes[] = {"Sablo 1", "Time Trial"};
  const char* scene = scenes[state.range(0)];
  if (!Start() || !World::Get().LoadSceneNow(scene)) {
    state.SkipWithError("the level did not load");
    return;
  }
  World& w = World::Get();
  const int level = GameConstant::GetLevelSelection(), mode = GameConstant::GetModeSelection();
  AllocationSplit split;
  std::int64_t loads = 0;
  const bool traceStacks = std::getenv("PEEKSHOT_ALLOC_STACKS") != nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    GameConstant::SetLevelSelection(0);
    w.LoadSceneNow(scene);
    AutoplayBot bot;
    split = {};
    loads = 0;
    state.ResumeTiming();
    for (int f = 0; f < kPlayThroughFrames; ++f) {
      bot.Tick(1.0f / 60.0f);
      const ShotMark before = MarkShots();
      const std::uint64_t loadsBefore = w.sceneLoadCount();
      if (traceStacks) bench_support::StartTracing();
      const long allocs = bench_support::Allocations();
      w.Step(1.0f / 60.0f);
      const long spent = bench_support::Allocations() - allocs;
      bench_support::StopTracing();
      const bool loaded = w.sceneLoadCount() != loadsBefore;
      const bool shot = !(MarkShots() == before);
      if (traceStacks && !loaded && !shot && spent > 0) {
        std::fprintf(stderr, "frame %d: %ld allocations\n", f, spent);
        bench_support::ReportStacks(stderr);
      }
      bench_support::ClearTrace();
      if (loaded) {
        ++loads;
        continue;
      }
      split.Add(shot, spent);
    }
  }
  GameConstant::SetLevelSelection(level);
  GameConstant::SetModeSelection(mode);
  state.counters["frames"] = kPlayThroughFrames;
  state.counters["reloads"] = static_cast<double>(loads);
  split.Report(state);
}
// Two iterations, the last reported: the first is also the process's first play of the scene.
BENCHMARK(BM_LevelPlayThrough)->Arg(0)->Arg(1)->ArgName("scene")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
