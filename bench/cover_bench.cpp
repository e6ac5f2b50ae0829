// Cover spots: generating the spots of 200 cover objects beside the bare Detour nearest-point calls they are
// made of, and the best-spot query over 2,000 spots beside a plain walk of the same tests (one ray per spot in
// reach, as the lookup's rules read) and beside the bare Bullet ray it casts.
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

#include "enemy_ai/CoverLookup.h"
#include "game_types.h"
#include "platform/Platform.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationService.h"
#include "platform/nav/detour/DetourNavMeshData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/bullet/BulletBackend.h"

namespace {

using namespace peek;
using EnemyAI::CoverChoice;
using EnemyAI::CoverLookup;
using EnemyAI::CoverQuery;

constexpr int kCoverLayer = 11;
constexpr LayerMask kCoverMask = 1u << kCoverLayer;

// A floor of side `side` metres with `count` crates (1.6 x 1 x 0.8 m, some turned) on a grid, and its mesh.
CoverLookup* Yard(int count, float side) {
  World::Reset();
  InitPlatform({});
  RegisterGameTypes();
  World& w = World::Get();
  NavMeshInput in;
  in.AddBox({0, -0.1f, 0}, {side, 0.2f, side}, true);
  // The smallest square grid that holds them all, with a margin of one step at the edges: 200
  // crates on 120 m give 15 per row and a step of 7.5 m, so x runs from -52.5 to 52.5.
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const float step = side / static_cast<float>(perRow + 1);
  for (int i = 0; i < count; ++i) {
    const float x = -side / 2 + step * static_cast<float>(i % perRow + 1);
    const float z = -side / 2 + step * static_cast<float>(i / perRow + 1);
    SceneObject* crate = w.CreateObject("Crate " + std::to_string(i));
    crate->layer = kCoverLayer;
    crate->transform().SetPosition({x, 0.5f, z});
    auto* box = crate->AddComponent<BoxCollider>();
    box->size = {1.6f, 1.0f, 0.8f};
    // The navigation input gets the same centre and size as the collider; if the two differed,
    // spots would be sampled around a crate that the mesh has elsewhere. The floor goes into the
    // mesh input only, so rays have just the crates to hit.
    in.AddBox({x, 0.5f, z}, box->size, false);
  }
  std::string error;
  NavMesh::Build(in, NavMeshBuildSettings{}, &error);
  // No World::Step runs in this setup, so the crates' placement is handed to physics here, before
  // bounds or rays are asked for.
  Physics::SyncTransforms();
  SceneObject* gc = w.CreateObject("GameController");
  return gc->AddComponent<CoverLookup>();
}

void BM_CoverSpots_Generate_200Covers(benchmark::State& state) {
  CoverLookup* lookup = Yard(200, 120.0f);
  std::size_t spots = 0;
  for (auto _ : state) {
    lookup->Setup(kCoverMask);
    spots = lookup->spotCount();
    benchmark::DoNotOptimize(spots);
  }
  state.counters["spots"] = static_cast<double>(spots);
}
BENCHMARK(BM_CoverSpots_Generate_200Covers)->Unit(benchmark::kMillisecond);

// The 2,400 nearest-point searches of the generation, straight on Detour.
void BM_CoverSpots_BareDetourSamples_200Covers(benchmark::State& state) {
  CoverLookup* lookup = Yard(200, 120.0f);
  // Run once, untimed, to fill covers(), whose bounds give the sample points.
  lookup->Setup(kCoverMask);
  std::vector<Vec3> points;
  for (const auto& ref : lookup->covers()) {
    const Bounds b = ref->GetComponent<Collider>()->bounds();
    const Vec3 f{0, 0, b.extents.z}, r{b.extents.x, 0, 0}, c = b.center;
    // Three points on each of the four sides, at the crate's mid height: the middle and 0.75 of
    // the half-width to either side. For a crate with extents 0.8 and 0.4, the first lies at +0.8
    // in x and +0.3 in z from the centre. 200 crates make 2,400 points.
    for (const Vec3& p : {c + r + 0.75f * f, c + f + 0.75f * r, c + f, c + f - 0.75f * r, c - r + 0.75f * f, c + r,
                          c + r - 0.75f * f, c - f + 0.75f * r, c - f, c - f - 0.75f * r, c - r - 0.75f * f, c - r})
      points.push_back(p);
  }
  DetourNavMeshData& m = *NavigationService::Instance()->mesh();
  // Half-extents of the search box. The points sit 0.5 m above the floor's top at y = 0, so 1 m
  // reaches down to it.
  const float ext[3] = {1.0f, 1.0f, 1.0f};
  for (auto _ : state) {
    int found = 0;
    for (const Vec3& p : points) {
      // Detour's reference 0 means no polygon, so it is cleared before each search and tested
      // after it.
      dtPolyRef ref = 0;
      float nearest[3];
      m.query->findNearestPoly(&p.x, ext, &m.filter, &ref, nearest);
      found += ref != 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["samples"] = static_cast<double>(points.size());
}
BENCHMARK(BM_CoverSpots_BareDetourSamples_200Covers)->Unit(benchmark::kMillisecond);

// Enemies and targets spread over the yard, so queries see every kind of answer.
std::vector<CoverQuery> Queries(float side) {
  std::vector<CoverQuery> qs;
  for (int i = 0; i < 64; ++i) {
    CoverQuery q;
    const float a = static_cast<float>(i) * 2.399963f;  // golden angle: an even spread
    // The square root keeps the density even over the disc. With a side of 110 m the radius grows
    // from about 4.8 m at i = 0 to 38.5 m at i = 63.
    const float r = side * 0.35f * std::sqrt(static_cast<float>(i + 1) / 64.0f);
    q.position = {r * std::cos(a), 0, r * std::sin(a)};
    // The enemy's position turned a quarter circle, halved and moved 8 m along z: an enemy at
    // (4.8, 0, 0) gets a target near (0, 0, 10.4).
    q.target = {-q.position.z * 0.5f, 0, q.position.x * 0.5f + 8.0f};
    q.viewRadius = 25.0f;
    q.viewAngle = 120.0f;
    q.coverMask = kCoverMask;
    qs.push_back(q);
  }
  return qs;
}

void BM_CoverQuery_2000Spots(benchmark::State& state) {
  CoverLookup* lookup = Yard(167, 110.0f);
  lookup->Setup(kCoverMask);
  const std::vector<CoverQuery> qs = Queries(110.0f);
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    // Cycles through the 64 queries; `i` ends as the number of queries made, which the percentage
    // below divides by.
    const CoverChoice c = lookup->GetBestCoverSpot(qs[i++ % qs.size()]);
    found += c.coverHash >= 0;
    benchmark::DoNotOptimize(c);
  }
  state.counters["spots"] = static_cast<double>(lookup->spotCount());
  state.counters["found%"] = 100.0 * static_cast<double>(found) / static_cast<double>(i);
}
BENCHMARK(BM_CoverQuery_2000Spots)->Unit(benchmark::kMicrosecond);

// The same answer by a plain walk: every spot within reach of the target gets its ray.
void BM_CoverQuery_2000Spots_PlainWalk(benchmark::State& state) {
  CoverLookup* lookup = Yard(167, 110.0f);
  lookup->Setup(kCoverMask);
  const std::vector<CoverQuery> qs = Queries(110.0f);
  // The two lists run in parallel: spots[c] belongs to covers[c], which the ownership test below
  // relies on.
  const auto& spots = lookup->allCoverSpots();
  const auto& covers = lookup->covers();
  std::size_t i = 0, rays = 0;
  for (auto _ : state) {
    const CoverQuery& q = qs[i++ % qs.size()];
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestSpot = kNoPoint;
    for (std::size_t c = 0; c < spots.size(); ++c)
      for (const Vec3& s : spots[c]) {
        const Vec3 v = q.target - s;
        // Reach is measured from the target, not the enemy, and compared squared: 25 m becomes
        // 625. Spots beyond it cost no ray and are left out of rays/query.
        if (SqrMagnitude(v) > q.viewRadius * q.viewRadius) continue;
        ++rays;
        auto hit = Physics::Raycast(s, v, SqrMagnitude(v), q.coverMask);
        // A spot hides the enemy only if the ray towards the target meets the spot's own crate; no
        // hit, or another crate, rejects it.
        if (!hit || &hit->collider->owner() != covers[c].Get()) continue;
        // A quarter of the view angle is passed, 30 degrees for these queries; a spot for which
        // the test holds is dropped.
        if (CoverLookup::TargetInPath(q.position, s, q.target, q.viewAngle / 4.0f)) continue;
        // Among the spots that pass, the one nearest the enemy wins; the strict comparison keeps
        // the earlier one on a tie. If none pass, bestSpot stays kNoPoint.
        const float k = SqrMagnitude(q.position - s);
        if (k < best) {
          best = k;
          bestSpot = s;
        }
      }
    benchmark::DoNotOptimize(bestSpot);
  }
  state.counters["rays/query"] = static_cast<double>(rays) / static_cast<double>(i);
}
BENCHMARK(BM_CoverQuery_2000Spots_PlainWalk)->Unit(benchmark::kMicrosecond);

// One ray of the query, through our physics layer and straight on Bullet.
void BM_CoverQuery_OneRay_Ours(benchmark::State& state) {
  CoverLookup* lookup = Yard(167, 110.0f);
  lookup->Setup(kCoverMask);
  // A fixed spot, the first of the 41st cover, which must therefore have at least one. The Bullet
  // counterpart takes the same spot and target.
  const Vec3 s = lookup->allCoverSpots()[40][0];
  const Vec3 t{0, 0, 8};
  for (auto _ : state) {
    auto hit = Physics::Raycast(s, t - s, SqrMagnitude(t - s), kCoverMask);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_CoverQuery_OneRay_Ours)->Unit(benchmark::kMicrosecond);

void BM_CoverQuery_OneRay_BareBullet(benchmark::State& state) {
  CoverLookup* lookup = Yard(167, 110.0f);
  lookup->Setup(kCoverMask);
  const Vec3 s = lookup->allCoverSpots()[40][0];
  const Vec3 t{0, 0, 8};
  btCollisionWorld& world = PhysicsService::Instance()->backend().world;
  const btVector3 from(s.x, s.y, s.z), to(t.x, t.y, t.z);
  for (auto _ : state) {
    // Made anew for each ray because it carries the closest hit found so far; a reused one would
    // start the next ray already shortened to the last hit.
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_collisionObject);
  }
}
BENCHMARK(BM_CoverQuery_OneRay_BareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
