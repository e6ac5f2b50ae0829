// Cost of fighting in "Sablo 1": one frame while the soldier, at the first cover point, holds the fire button
// with the assault rifle (AUTO) and the trigger axis held, shooting into the point's enemy group; and the heap
// allocations of the frames in which a shot was fired and of those in which none was.
//
// The group is kept alive (its enemies take no damage) and the magazine topped up, so every iteration is a
// frame of the same fight.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/host/HeadlessHost.h"
#include "bench/support/AllocationCounter.h"
#include "combat/InteractiveWeapon.h"
#include "combat/ShootBehaviour.h"
#include "controls/DemoSceneManagement.h"
#include "enemies/Enemy.h"
#include "flow/GamePlayManager.h"
#include "movement/PointToPointCover.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Spawning.h"
#include "platform/input/InputFeed.h"

namespace {
using namespace peek;

constexpr float kFrame = 1.0f / 60.0f;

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

// Loads the level and brings the soldier to its first cover point with every weapon picked up; the shoot
// behaviour with the rifle in hand, or nullptr.
ShootBehaviour* AtFirstPoint() {
  World& w = World::Get();
  if (!w.LoadSceneNow("Sablo 1")) return nullptr;
  for (int i = 0; i < 200; ++i) w.Step(kFrame);  // past the countdown
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm) return nullptr;
  gm->OkObjectiveBtn();
  PointToPointCover* p2p = gm->pointToPointCover.Get();
  for (int i = 0; i < 60 * 30 && p2p && (p2p->isMoving || !p2p->isInCover); ++i) w.Step(kFrame);
  for (int i = 0; i < 120; ++i) w.Step(kFrame);  // the group comes out, the soldier settles
  SceneObject* player = gm->playerobj.Get();
  ShootBehaviour* shoot = player ? player->GetComponent<ShootBehaviour>() : nullptr;
  if (!shoot || !shoot->WeaponAt(shoot->activeWeapon)) return nullptr;
  w.ForEachComponent<Enemy>([](Enemy& e) { e.damageTakenPerHit = 0.0f; }, true);
  return shoot;
}

void BM_FiringFrame(benchmark::State& state) {
  ShootBehaviour* shoot = Start() ? AtFirstPoint() : nullptr;
  if (!shoot) {
    state.SkipWithError("the soldier did not reach its first cover point armed");
    return;
  }
  World& w = World::Get();
  InteractiveWeapon* gun = shoot->WeaponAt(shoot->activeWeapon);
  DemoSceneManagement::instance->ShootButtonDownClick(true);
  InputFeed::SetAxisOverride("Fire1", 1.0f);
  for (int i = 0; i < 30; ++i) w.Step(kFrame);  // aiming is on
  long shotAllocs = 0, quietAllocs = 0;
  std::int64_t shotFrames = 0, quietFrames = 0;
  for (auto _ : state) {
    if (gun->mag < 2) gun->mag = gun->fullMag;
    const int before = gun->mag;
    const long allocs = bench_support::Allocations();
    w.Step(kFrame);
    const long spent = bench_support::Allocations() - allocs;
    if (gun->mag < before) {
      shotAllocs += spent;
      ++shotFrames;
    } else {
      quietAllocs += spent;
      ++quietFrames;
    }
  }
  InputFeed::SetAxisOverride("Fire1", std::nullopt);
  DemoSceneManagement::instance->ShootButtonDownClick(false);
  // What the two clones of one shot cost by themselves (made live, then removed at the end of a frame).
  const long cloneStart = bench_support::Allocations();
  for (SceneObject* effect : {shoot->shot.Get(), shoot->sparks.Get()})
    if (SceneObject* clone = effect ? Instantiate(*effect, effect->transform().parent() ? &effect->transform().parent()->owner() : nullptr) : nullptr)
      clone->SetActive(true);
  state.counters["allocs_two_clones"] = static_cast<double>(bench_support::Allocations() - cloneStart);
  state.counters["shot_frames"] = static_cast<double>(shotFrames);
  state.counters["allocs_per_shot_frame"] = static_cast<double>(shotAllocs) / std::max<double>(1.0, shotFrames);
  state.counters["allocs_per_quiet_frame"] = static_cast<double>(quietAllocs) / std::max<double>(1.0, quietFrames);
}
BENCHMARK(BM_FiringFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The same point without firing: the soldier waits in cover while the group fights on.
void BM_InCoverNoShot(benchmark::State& state) {
  if (!(Start() && AtFirstPoint())) {
    state.SkipWithError("the soldier did not reach its first cover point armed");
    return;
  }
  World& w = World::Get();
  const long before = bench_support::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    w.Step(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_support::Allocations() - before) / std::max<double>(1.0, frames);
}
BENCHMARK(BM_InCoverNoShot)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
