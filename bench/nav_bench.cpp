// Navigation cost: building a 100 x 100 m level with 100 obstacles at 0.3 m cells, path queries beside the
// same query on bare Detour, and the per-frame cost of 10, 100 and 1,000 walking agents.
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationModule.h"
#include "platform/nav/NavigationService.h"
#include "platform/nav/detour/DetourNavMeshData.h"
#include "platform/physics/PhysicsModule.h"

namespace {

using namespace peek;

NavMeshInput Level() {
  NavMeshInput in;
  in.AddBox({0, -0.1f, 0}, {100, 0.2f, 100}, true);
  for (int i = 0; i < 10; ++i)
    for (int k = 0; k < 10; ++k)
      in.AddBox({-45.0f + i * 10.0f, 1.0f, -45.0f + k * 10.0f}, {2.0f + (i % 3), 2.0f, 1.0f + (k % 4)}, false);
  return in;
}

NavMeshBuildSettings Cells03() {
  NavMeshBuildSettings s;
  s.cellSize = 0.3f;
  s.cellHeight = 0.2f;
  return s;
}

void Setup() {
  World::Reset();
  InitPhysics(PlatformOptions{}, nullptr);
  InitNavigation(PlatformOptions{}, nullptr);
}

void BM_NavMeshBuild_100m_100Obstacles(benchmark::State& state) {
  Setup();
  NavMeshInput in = Level();
  for (auto _ : state) {
    std::string error;
    bool ok = NavMesh::Build(in, Cells03(), &error);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["polys"] = NavMesh::polygonCount();
}
BENCHMARK(BM_NavMeshBuild_100m_100Obstacles)->Unit(benchmark::kMillisecond);

void BM_Path_Ours(benchmark::State& state) {
  Setup();
  NavMesh::Build(Level(), Cells03());
  NavMeshPath path;
  int i = 0;
  for (auto _ : state) {
    float a = static_cast<float>(i++ % 17);
    NavMesh::CalculatePath({-48 + a, 0, -48}, {48 - a, 0, 48}, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
}
BENCHMARK(BM_Path_Ours)->Unit(benchmark::kMicrosecond);

void BM_Path_Bare(benchmark::State& state) {
  Setup();
  NavMesh::Build(Level(), Cells03());
  DetourNavMeshData& m = *NavigationService::Instance()->mesh();
  dtQueryFilter filter;
  dtPolyRef polys[256];
  float straight[256 * 3];
  const float ext[3] = {1, 2, 1};
  int i = 0;
  for (auto _ : state) {
    float a = static_cast<float>(i++ % 17);
    float s[3] = {-48 + a, 0, -48}, e[3] = {48 - a, 0, 48}, sn[3], en[3];
    dtPolyRef sr = 0, er = 0;
    m.query->findNearestPoly(s, ext, &filter, &sr, sn);
    m.query->findNearestPoly(e, ext, &filter, &er, en);
    int n = 0, ns = 0;
    m.query->findPath(sr, er, sn, en, &filter, polys, &n, 256);
    m.query->findStraightPath(sn, en, polys, n, straight, nullptr, nullptr, &ns, 256);
    benchmark::DoNotOptimize(ns);
  }
}
BENCHMARK(BM_Path_Bare)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
  Setup();
  NavMesh::Build(Level(), Cells03());
  int i = 0;
  for (auto _ : state) {
    float a = static_cast<float>(i++ % 97);
    benchmark::DoNotOptimize(NavMesh::SamplePosition({-48 + a, 1.0f, 20 - a * 0.5f}, 2.0f));
  }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

// Agents spread over the level, each walking to the opposite side; one iteration = one agent update pass.
void BM_AgentsPerFrame(benchmark::State& state) {
  Setup();
  NavMesh::Build(Level(), Cells03());
  const int n = static_cast<int>(state.range(0));
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < n; ++i) {
    SceneObject* o = World::Get().CreateObject("Agent");
    float x = -47.0f + static_cast<float>((i * 37) % 94), z = -47.0f + static_cast<float>((i * 53) % 94);
    o->transform().SetPosition({x, 0, z});
    auto* a = o->AddComponent<NavMeshAgent>();
    if (!a->isOnNavMesh()) {  // spawned inside an obstacle
      World::Get().DestroyImmediate(o);
      continue;
    }
    a->SetDestination({-x, 0, -z});
    agents.push_back(a);
  }
  NavigationService& nav = *NavigationService::Instance();
  int frame = 0;
  for (auto _ : state) {
    nav.UpdateAgents(1.0f / 60.0f);
    if (++frame % 600 == 0) {  // keep them walking: new far destinations every 10 s
      state.PauseTiming();
      for (NavMeshAgent* a : agents) {
        Vec3 p = a->transform().position();
        a->SetDestination({-p.x, 0, -p.z});
      }
      state.ResumeTiming();
    }
  }
  state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_AgentsPerFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
