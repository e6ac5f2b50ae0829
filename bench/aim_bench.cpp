// Cost of the view at a cover point: one frame of the aim assist (the tube search and the pull) and of the
// orbit camera (input, wall test, placement) with 4 and with 40 awake enemies about, half of them in the
// tube ahead; and one whole frame of "Sablo 1" while the soldier fires at the first point's group.
// Both report heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "bench/support/AllocationCounter.h"
#include "combat/AimAssist.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "enemies/Enemy.h"
#include "flow/GamePlayManager.h"
#include "game_types.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {
using namespace peek;

constexpr int kBenchEnemyLayer = 10;

// A soldier at a cover point with a wall ahead and side walls, the orbit camera, and `enemies` enemies
// 10 to 30 m out; the even ones in the tube along the view, the odd ones off to the sides.
struct Point {
  SceneObject* soldier = nullptr;
  ThirdPersonOrbitCam* cam = nullptr;
  std::vector<SceneObject*> enemies;
  std::vector<AimAssist::Candidate> scratch;

  explicit Point(int count) {
    World::Reset();
    InitPlatform({});
    RegisterGameTypes();
    World& w = World::Get();
    ObjectBatch batch;
    soldier = batch.Create("Player");
    auto* capsule = soldier->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    soldier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    SceneObject* camObj = batch.Create("Main Camera");
    camObj->AddComponent<Camera>();
    cam = camObj->AddComponent<ThirdPersonOrbitCam>();
    cam->player = soldier;
    for (Vec3 at : {Vec3(0, 0.55f, 1.0f), Vec3(-6, 1.5f, 0), Vec3(6, 1.5f, 0), Vec3(0, 1.5f, -8)}) {
      SceneObject* wall = batch.Create("Wall");
      wall->transform().SetPosition(at);
      wall->AddComponent<BoxCollider>()->size = at.z > 0 ? Vec3(1.4f, 1.1f, 0.9f) : Vec3(0.5f, 3, 12);
    }
    for (int i = 0; i < count; ++i) {
      SceneObject* e = batch.Create("Enemy");
      e->layer = kBenchEnemyLayer;
      const float side = (i % 2 == 0) ? 0.6f * static_cast<float>((i / 2) % 5 - 2) : (i % 4 == 1 ? -12.0f : 12.0f);
      e->transform().SetPosition({side, 0, 10.0f + static_cast<float>(i % 10) * 2.0f});
      auto* c = e->AddComponent<CapsuleCollider>();
      c->center = {0, 0.9f, 0};
      c->height = 1.8f;
      e->AddComponent<Enemy>()->SetEnabled(false);
      enemies.push_back(e);
    }
    w.Commit(batch);
    w.Step(1.0f / 60.0f);
  }
  ~Point() { World::Reset(); }

  // What awake enemies do to the search: they move, so their colliders are re-synced before the query.
  void MoveEnemies(int frame) {
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      Transform& t = enemies[i]->transform();
      Vec3 p = t.position();
      p.x += 0.01f * std::sin(0.1f * static_cast<float>(frame) + static_cast<float>(i));
      t.SetPosition(p);
    }
  }
};

void BM_AimAssistAndOrbitCamera(benchmark::State& state) {
  Log::SetConsoleEcho(false);
  Point point(static_cast<int>(state.range(0)));
  Transform& view = point.cam->transform();
  int frame = 0;
  const long before = bench_support::Allocations();
  const bool moving = state.range(1) != 0;
  for (auto _ : state) {
    if (moving) point.MoveEnemies(frame);
    ++frame;
    if (Transform* target = AimAssist::ClosestEnemyToCrosshair(view, 3.0f, 1u << kBenchEnemyLayer, point.scratch))
      AimAssist::ApplyPull(*point.cam, view, *target, 5.0f, 1.0f, 1.0f / 60.0f);
    point.cam->OnUpdate();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(std::max(frame, 1));
}
// Second argument 1: the enemies move every frame, as awake ones do, so the search also re-syncs their
// colliders (the first query of a frame after they moved pays for that, whichever it is).
BENCHMARK(BM_AimAssistAndOrbitCamera)
    ->ArgNames({"enemies", "moving"})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({40, 0})
    ->Args({40, 1})
    ->Unit(benchmark::kMicrosecond);

// What moving 40 enemies costs by itself (the transforms only), to read the line above against.
void BM_MoveFortyEnemies(benchmark::State& state) {
  Log::SetConsoleEcho(false);
  Point point(40);
  int frame = 0;
  for (auto _ : state) point.MoveEnemies(frame++);
}
BENCHMARK(BM_MoveFortyEnemies)->Unit(benchmark::kMicrosecond);

// The two halves on their own, at 40 enemies.
void BM_AimAssistSearch(benchmark::State& state) {
  Log::SetConsoleEcho(false);
  Point point(40);
  Transform& view = point.cam->transform();
  int frame = 0;
  for (auto _ : state) {
    point.MoveEnemies(frame++);
    benchmark::DoNotOptimize(AimAssist::ClosestEnemyToCrosshair(view, 3.0f, 1u << kBenchEnemyLayer, point.scratch));
  }
}
BENCHMARK(BM_AimAssistSearch)->Unit(benchmark::kMicrosecond);

void BM_OrbitCameraUpdate(benchmark::State& state) {
  Log::SetConsoleEcho(false);
  Point point(40);
  for (auto _ : state) point.cam->OnUpdate();
}
BENCHMARK(BM_OrbitCameraUpdate)->Unit(benchmark::kMicrosecond);

// The whole level frame at the first cover point, the finger on the view (aiming and firing), the group awake.
void BM_SabloFightFrame(benchmark::State& state) {
  Log::SetConsoleEcho(false);
  HostOptions o;
  o.prefsPath = ":memory:";
  std::string error;
  static bool started = false;
  if (!started) started = StartGame(o, false, &error);
  World& w = World::Get();
  if (!started || !w.LoadSceneNow("Sablo 1") || !GamePlayManager::instance) {
    state.SkipWithError("the level did not load");
    return;
  }
  for (int i = 0; i < 240; ++i) w.Step(1.0f / 60.0f);  // past the countdown
  GamePlayManager::instance->OkObjectiveBtn();
  ThirdPersonOrbitCam* cam = GamePlayManager::instance->orbitCam.Get();
  for (int i = 0; i < 60 * 30 && !(cam && cam->canshoot); ++i) w.Step(1.0f / 60.0f);
  if (!cam || !cam->canshoot) {
    state.SkipWithError("the soldier did not reach the first cover point");
    return;
  }
  for (int i = 0; i < 90; ++i) w.Step(1.0f / 60.0f);  // the group wakes and runs to cover
  InputFeed::PointerDown(1, {640, 420});
  w.Step(1.0f / 60.0f);
  long frames = 0;
  const long before = bench_support::Allocations();
  for (auto _ : state) {
    w.Step(1.0f / 60.0f);
    ++frames;
  }
  InputFeed::PointerUp(1, {640, 420});
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_SabloFightFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
