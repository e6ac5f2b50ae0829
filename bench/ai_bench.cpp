// Cost of the state-machine enemies with 10, 100 and 1,000 of them: patrolling sentries, and soldiers that
// fight (see, take cover, peek, fire bursts, move over the navigation mesh). The arena is made of clusters of
// up to 50 enemies around a target of their own, with low walls as cover, 70 m apart.
//
// BM_AiPatrol / BM_AiFight time the state machines alone (every controller's frame: actions, decisions and
// the physics and navigation requests they make), while the rest of the world steps untimed. In the same
// iteration the requests the machines made that frame are replayed as a plain loop of bare calls at the
// enemies' places: each sense probe as a Bullet overlap query (what a plain implementation asks; the
// machine answers it from its target index), each ray, sphere cast, Detour path search and cover query as
// itself. "plain_us" beside "machine_us" compares the machine with that plain loop. BM_AiFightFrame times
// whole frames (machines, agents, animation, physics, spawned shot effects).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "enemy_ai/AiAsset.h"
#include "enemy_ai/AiQueryCounters.h"
#include "enemy_ai/CoverLookup.h"
#include "enemy_ai/EnemyAnimation.h"
#include "enemy_ai/StateController.h"
#include "game_types.h"
#include "health/HealthManager.h"
#include "platform/Platform.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

using namespace peek;
using EnemyAI::AiQueryCounters;
using EnemyAI::StateController;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPerCluster = 50;
constexpr float kClusterSpacing = 70.0f;
constexpr int kPlayerLayer = 9, kEnemyLayer = 10, kCoverLayer = 11;

struct Arena {
  std::vector<StateController*> enemies;
  std::vector<SceneObject*> targets;  // per enemy: its cluster's target
  double navBuildSeconds = 0;
};

// The enemies of one graph around their targets, with walls and a floor mesh; `warmup` frames run first.
bool BuildArena(int count, const char* initialState, int warmup, Arena& arena, std::string* error,
                float cellSize = NavMeshBuildSettings{}.cellSize) {
  World::Reset();
  Log::SetConsoleEcho(false);
  if (!InitPlatform({}, error)) return false;
  RegisterGameTypes();
  EnemyAI::StateController::ClearCoverSpotTable();
  World& w = World::Get();

  const int clusters = std::max(1, (count + kPerCluster - 1) / kPerCluster);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(clusters))));
  NavMeshInput mesh;
  const float extent = side * kClusterSpacing;
  mesh.AddBox({extent / 2 - kClusterSpacing / 2, -0.1f, extent / 2 - kClusterSpacing / 2}, {extent, 0.2f, extent}, true);
  std::vector<Vec3> centres;
  for (int c = 0; c < clusters; ++c) {
    const Vec3 centre{(c % side) * kClusterSpacing, 0, (c / side) * kClusterSpacing};
    centres.push_back(centre);
    SceneObject* t = w.CreateObject("Target " + std::to_string(c));
    t->layer = kPlayerLayer;
    t->tag = c == 0 ? "Player" : "Untagged";
    t->transform().SetPosition(centre);
    auto* capsule = t->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    t->AddComponent<HealthManager>();
    // Eight low walls around the target: cover for the enemies of this cluster.
    for (int k = 0; k < 8; ++k) {
      const float a = k * 0.785398f;
      const Vec3 at = centre + Vec3{std::sin(a) * 10.0f, 0.6f, std::cos(a) * 10.0f};
      SceneObject* wall = w.CreateObject("Wall");
      wall->layer = kCoverLayer;
      wall->transform().SetPosition(at);
      wall->transform().SetRotation(Euler(0, a * 57.29578f, 0));
      wall->AddComponent<BoxCollider>()->size = {2.5f, 1.2f, 0.4f};
      mesh.AddBox(wall->transform().localToWorldMatrix(), {0, 0, 0}, {2.5f, 1.2f, 0.4f}, false);
    }
  }
  NavMeshBuildSettings navSettings;
  navSettings.cellSize = cellSize;
  const auto navStart = std::chrono::steady_clock::now();
  if (!NavMesh::Build(mesh, navSettings, error)) return false;
  arena.navBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - navStart).count();

  std::string loadError;
  auto* general = dynamic_cast<EnemyAI::GeneralStats*>(EnemyAI::AiAssets::Load("ai/stats/GeneralStats.json", &loadError));
  auto* rifleman = dynamic_cast<EnemyAI::ClassStats*>(EnemyAI::AiAssets::Load("ai/stats/Rifleman.json", &loadError));
  auto* initial = dynamic_cast<EnemyAI::State*>(EnemyAI::AiAssets::Load(initialState, &loadError));
  auto* remain = dynamic_cast<EnemyAI::State*>(EnemyAI::AiAssets::Load("ai/RemainInState.json", &loadError));
  if (!general || !rifleman || !initial || !remain) {
    if (error) *error = loadError;
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const Vec3 centre = centres[static_cast<std::size_t>(i / kPerCluster)];
    const int k = i % kPerCluster;
    const float a = k * 2.39996f;  // golden angle: an even ring
    const float r = 14.0f + 6.0f * static_cast<float>(k) / kPerCluster;
    const Vec3 at = centre + Vec3{std::sin(a) * r, 0, std::cos(a) * r};
    SceneObject* o = w.CreateObject("Enemy " + std::to_string(i));
    o->SetActive(false);
    o->tag = "Enemy";
    o->layer = kEnemyLayer;
    o->transform().SetPosition(at);
    o->transform().SetRotation(LookRotation(centre - at));
    auto* c = o->AddComponent<CapsuleCollider>();
    c->radius = 0.3f;
    c->height = 1.8f;
    c->center = {0, 0.9f, 0};
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->radius = 0.3f;
    agent->stoppingDistance = 0.3f;
    o->AddComponent<Animator>()->SetController("anim/ai_enemy.json");
    SceneObject* muzzle = w.CreateObject("muzzle", o);
    muzzle->transform().SetLocalPosition({0, 1.5f, 0.6f});
    // Two waypoints 4 m apart beside the enemy.
    SceneObject* wp0 = w.CreateObject("Waypoint");
    wp0->transform().SetPosition(at + Vec3{2, 0, 0});
    SceneObject* wp1 = w.CreateObject("Waypoint");
    wp1->transform().SetPosition(at + Vec3{-2, 0, 0});
    auto* sc = o->AddComponent<StateController>();
    sc->generalStats = general;
    sc->classStats = rifleman;
    sc->currentState = initial;
    sc->remainState = remain;
    sc->aimTarget = w.Find("Target " + std::to_string(i / kPerCluster));
    sc->patrolWayPoints = {wp0, wp1};
    sc->bullets = 12;
    sc->viewRadius = 25.0f;
    sc->viewAngle = 120.0f;
    sc->perceptionRadius = 10.0f;
    sc->blindEngageTime = 8.0f;
    o->SetActive(true);
    if (sc->enemyAnimation) sc->enemyAnimation->gunMuzzle = muzzle;
    arena.enemies.push_back(sc);
    arena.targets.push_back(sc->aimTarget.Get());
  }
  for (int f = 0; f < warmup; ++f) w.Step(kFrame);
  return true;
}

// The requests of one frame, replayed as plain calls at the enemies' places.
void PlainLoop(const Arena& arena, const AiQueryCounters& calls) {
  const std::size_t n = arena.enemies.size();
  std::size_t who = 0;
  auto next = [&]() -> StateController& { return *arena.enemies[who++ % n]; };
  const LayerMask sightMask = (1u << kCoverLayer) | 1u;
  // Each sense probe as the broadphase overlap query a plain implementation would make.
  for (std::uint64_t i = 0; i < calls.senseProbes + calls.overlaps; ++i) {
    StateController& c = next();
    benchmark::DoNotOptimize(Physics::OverlapSphere(c.transform().position(), c.viewRadius, 1u << kPlayerLayer));
  }
  for (std::uint64_t i = 0; i < calls.rays; ++i) {
    StateController& c = next();
    const Vec3 o = c.transform().position() + kUp * 1.5f;
    const Vec3 d = arena.targets[(who - 1) % n]->transform().position() - o;
    benchmark::DoNotOptimize(Physics::Raycast(o, d, glm::length(d), sightMask));
  }
  for (std::uint64_t i = 0; i < calls.sphereCasts; ++i) {
    StateController& c = next();
    const Vec3 o = c.transform().position() + kUp * 1.8f;
    const Vec3 d = arena.targets[(who - 1) % n]->transform().position() - o;
    benchmark::DoNotOptimize(Physics::SphereCast(o, 0.3f, d, c.nearRadius, sightMask));
  }
  for (std::uint64_t i = 0; i < calls.pathRequests; ++i) {
    StateController& c = next();
    // The path the agent already has: the same search, and the agent keeps its course.
    if (NavMeshAgent* nav = c.nav.Get()) benchmark::DoNotOptimize(nav->SetDestination(nav->destination()));
  }
  for (std::uint64_t i = 0; i < calls.coverQueries; ++i) {
    StateController& c = next();
    if (EnemyAI::CoverLookup* lookup = c.coverLookup.Get()) benchmark::DoNotOptimize(lookup->GetBestCoverSpot(c));
  }
}

// Times the machines and, beside them, the plain loop of the requests they made.
void RunMachines(benchmark::State& state, const char* initialState) {
  Arena arena;
  std::string error;
  if (!BuildArena(static_cast<int>(state.range(0)), initialState, 240, arena, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  World& w = World::Get();
  // The world's frame no longer runs the controllers: the loop below does, timed.
  for (StateController* c : arena.enemies) c->SetEnabled(false);
  double machine = 0, plain = 0;
  std::int64_t frames = 0;
  AiQueryCounters total;
  long allocations = 0;
  for (auto _ : state) {
    AiQueryCounters& counters = AiQueryCounters::Get();
    counters.Reset();
    // The world's moves of the last frame are synced by the first query of a frame, whoever makes it: do it
    // here, untimed, so both loops below start from a synced world (BM_AiFightFrame counts it).
    Physics::CheckSphere({0, -1000, 0}, 0.1f);
    const long allocBefore = bench_support::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    for (StateController* c : arena.enemies) c->OnUpdate();
    const auto t1 = std::chrono::steady_clock::now();
    allocations += bench_support::Allocations() - allocBefore;
    const AiQueryCounters made = counters;
    PlainLoop(arena, made);
    const auto t2 = std::chrono::steady_clock::now();
    const double m = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(m);
    machine += m;
    plain += std::chrono::duration<double>(t2 - t1).count();
    total.senseProbes += made.senseProbes;
    total.overlaps += made.overlaps;
    total.rays += made.rays;
    total.sphereCasts += made.sphereCasts;
    total.pathRequests += made.pathRequests;
    total.coverQueries += made.coverQueries;
    ++frames;
    w.Step(kFrame);  // agents, animation and physics move on, untimed
  }
  const double f = static_cast<double>(std::max<std::int64_t>(frames, 1));
  const double n = static_cast<double>(arena.enemies.size());
  state.counters["machine_us"] = machine / f * 1e6;
  state.counters["plain_us"] = plain / f * 1e6;
  state.counters["per_enemy_us"] = machine / f / n * 1e6;
  state.counters["senses"] = static_cast<double>(total.senseProbes) / f;
  state.counters["overlaps"] = static_cast<double>(total.overlaps) / f;
  state.counters["rays"] = static_cast<double>(total.rays) / f;
  state.counters["sphere_casts"] = static_cast<double>(total.sphereCasts) / f;
  state.counters["paths"] = static_cast<double>(total.pathRequests) / f;
  state.counters["cover_queries"] = static_cast<double>(total.coverQueries) / f;
  state.counters["allocs"] = static_cast<double>(allocations) / f;
  int fighting = 0;
  for (StateController* c : arena.enemies)
    fighting += c->currentState && c->currentState->name != "Patrol" && c->currentState->name != "Alerted";
  state.counters["awake"] = fighting;
}

void BM_AiPatrol(benchmark::State& state) { RunMachines(state, "ai/sentry/states/Patrol.json"); }
BENCHMARK(BM_AiPatrol)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AiFight(benchmark::State& state) { RunMachines(state, "ai/soldier/states/Patrol.json"); }
BENCHMARK(BM_AiFight)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Whole frames of the fight: machines, agents, animation, physics.
void BM_AiFightFrame(benchmark::State& state) {
  Arena arena;
  std::string error;
  if (!BuildArena(static_cast<int>(state.range(0)), "ai/soldier/states/Patrol.json", 240, arena, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) World::Get().Step(kFrame);
}
BENCHMARK(BM_AiFightFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Whole frames of a running fight, each followed (untimed in the frame's figure) by the plain loop of the
// Detour and Bullet requests the machines made in that frame, timed on its own.
struct FrameSeries {
  std::vector<double> frameMs, plainMs;
  void Run(int frames) {
    frameMs.clear();
    plainMs.clear();
    frameMs.reserve(static_cast<std::size_t>(frames));
    plainMs.reserve(static_cast<std::size_t>(frames));
  }
  static double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  }
  static double Max(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }
};

void RunFrames(const Arena& arena, int frames, FrameSeries& out) {
  out.Run(frames);
  for (int f = 0; f < frames; ++f) {
    AiQueryCounters::Get().Reset();
    const auto t0 = std::chrono::steady_clock::now();
    World::Get().Step(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    const AiQueryCounters made = AiQueryCounters::Get();
    PlainLoop(arena, made);
    const auto t2 = std::chrono::steady_clock::now();
    out.frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    out.plainMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
}

int Fighting(const Arena& arena) {
  int n = 0;
  for (const StateController* c : arena.enemies)
    n += c->currentState && c->currentState->name != "Patrol" && c->currentState->name != "Alerted";
  return n;
}

// Whole fighting frames at 100 and at 1,000 soldiers in one iteration, each over the same number of frames:
// the cost per soldier at 1,000 over that at 100 ("per_soldier_ratio"; 1 means the frame grows with the
// crowd and no faster), and beside each the plain loop of the same frames' requests.
void BM_AiFightPerSoldier(benchmark::State& state) {
  constexpr int kFrames = 300;
  const int counts[2] = {100, 1000};
  double perSoldier[2] = {0, 0}, plainPerSoldier[2] = {0, 0}, worst[2] = {0, 0};
  int fighting[2] = {0, 0};
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      Arena arena;
      std::string error;
      if (!BuildArena(counts[k], "ai/soldier/states/Patrol.json", 240, arena, &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      FrameSeries series;
      RunFrames(arena, kFrames, series);
      perSoldier[k] = FrameSeries::Mean(series.frameMs) / counts[k] * 1e3;
      plainPerSoldier[k] = FrameSeries::Mean(series.plainMs) / counts[k] * 1e3;
      worst[k] = FrameSeries::Max(series.frameMs);
      fighting[k] = Fighting(arena);
    }
  }
  state.counters["per_soldier_us_100"] = perSoldier[0];
  state.counters["per_soldier_us_1000"] = perSoldier[1];
  state.counters["frame_ms_100"] = perSoldier[0] * 100 / 1000.0;
  state.counters["frame_ms_1000"] = perSoldier[1] * 1000 / 1000.0;
  state.counters["max_frame_ms_1000"] = worst[1];
  state.counters["per_soldier_ratio"] = perSoldier[1] / std::max(perSoldier[0], 1e-12);
  state.counters["plain_per_soldier_us_100"] = plainPerSoldier[0];
  state.counters["plain_per_soldier_us_1000"] = plainPerSoldier[1];
  state.counters["plain_ms_1000"] = plainPerSoldier[1] * 1000 / 1000.0;
  state.counters["plain_per_soldier_ratio"] = plainPerSoldier[1] / std::max(plainPerSoldier[0], 1e-12);
  state.counters["fighting_100"] = fighting[0];
  state.counters["fighting_1000"] = fighting[1];
}
BENCHMARK(BM_AiFightPerSoldier)->Unit(benchmark::kSecond)->Iterations(1);

// 600 whole frames of 10,000 fighting soldiers: the mean, the longest and how many took over 200 ms, beside
// the plain loop of the same frames' requests. The arena is 1 km across: its navigation mesh is built with
// 0.3 m cells (the default 0.2 m would make a grid beyond what the builder takes).
constexpr float kCrowdCellSize = 0.3f;

void BM_AiFightCrowd(benchmark::State& state) {
  Arena arena;
  std::string error;
  if (!BuildArena(static_cast<int>(state.range(0)), "ai/soldier/states/Patrol.json", 120, arena, &error,
                  kCrowdCellSize)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int fightingBefore = Fighting(arena);
  FrameSeries series;
  for (auto _ : state) RunFrames(arena, 600, series);
  int over = 0;
  for (double m : series.frameMs) over += m > 200.0;
  state.counters["mean_ms"] = FrameSeries::Mean(series.frameMs);
  state.counters["max_ms"] = FrameSeries::Max(series.frameMs);
  state.counters["frames_over_200ms"] = over;
  state.counters["frames"] = static_cast<double>(series.frameMs.size());
  state.counters["plain_mean_ms"] = FrameSeries::Mean(series.plainMs);
  state.counters["plain_max_ms"] = FrameSeries::Max(series.plainMs);
  state.counters["fighting_at_start"] = fightingBefore;
  state.counters["fighting_at_end"] = Fighting(arena);
  state.counters["nav_build_s"] = arena.navBuildSeconds;
}
BENCHMARK(BM_AiFightCrowd)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
