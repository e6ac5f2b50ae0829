// Navigation cost: building a 100 x 100 m level with 100 obstacles at 0.3 m cells, path queries beside the
// same query on bare Detour, and the per-frame cost of 10, 100 and 1,000 walking agents.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>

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

// The numbers place the floor's top at y = 0 and stand each obstacle on it, from y = 0 to 2.
// Centres run from -45 to 45 in 10 m steps, and the footprint varies with the indices: i = 4, k =
// 2 gives a 3 x 3 m box centred at (-5, -25).
NavMeshInput Level() {
  NavMeshInput in;
  in.AddBox({0, -0.1f, 0}, {100, 0.2f, 100}, true);
  // Obstacles are passed as not walkable, so their flat tops give no surface to stand on while
  // their bodies still block the floor.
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

// The benchmark library may call one benchmark function several times while it settles on an
// iteration count, so the setup has to be repeatable and starts by resetting the world.
void Setup() {
  World::Reset();
  InitPhysics(PlatformOptions{}, nullptr);
  InitNavigation(PlatformOptions{}, nullptr);
}

void BM_NavMeshBuild_100m_100Obstacles(benchmark::State& state) {
  Setup();
  // The input is made once, outside the loop, so only the build is timed.
  NavMeshInput in = Level();
  for (auto _ : state) {
    std::string error;
    bool ok = NavMesh::Build(in, Cells03(), &error);
    benchmark::DoNotOptimize(ok);
  }
  // Read after the loop, so it describes the last build. The bare variant reports the same
  // counter, which lets a reader check that both builds gave comparable meshes.
  state.counters["polys"] = NavMesh::polygonCount();
}
BENCHMARK(BM_NavMeshBuild_100m_100Obstacles)->Unit(benchmark::kMillisecond);

// The same build on bare Recast and Detour: the same triangles and areas, the same voxel and agent settings and
// the same monotone partition, straight through the library calls with nothing around them.
void BM_NavMeshBuild_100m_100Obstacles_Bare(benchmark::State& state) {
  const NavMeshInput in = Level();
  const NavMeshBuildSettings s = Cells03();
  const int nverts = static_cast<int>(in.vertices.size() / 3), ntris = in.triangleCount();
  int polys = 0;
  for (auto _ : state) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Recast wants whole cells here. Height and radius round up and climb rounds down, so rounding
    // never grants an agent more room or step than it has: at these cell sizes a height of 1.9
    // becomes 10 cells, a radius of 0.5 becomes 2 and a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    // Areas are converted from square metres to cells: 20 / (0.3 * 0.3) gives 222.
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(in.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // Adds one agent height of space above the highest vertex. The grid's width and depth come
    // from x and z alone, so they stay at 333 x 333 cells for the 100 m floor.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // The array must start as null areas, because the marking call below only sets triangles that
    // are flat enough and leaves the others untouched.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), nverts, in.triangles.data(), ntris,
                            areas.data());
    // Box tops pass the slope test, so the input's own walkable flags are applied afterwards to
    // clear them. Cleared triangles are still rasterized and remain solid.
    for (int i = 0; i < ntris; ++i)
      if (!in.walkable[static_cast<std::size_t>(i)]) areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;
    rcRasterizeTriangles(&ctx, in.vertices.data(), nverts, in.triangles.data(), areas.data(), ntris, *solid,
                         cfg.walkableClimb);
    // This filter can turn spans walkable, while the next two only take walkability away. It
    // therefore runs first; run last, it could bring back spans the others had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    // Shrinks the walkable area by the agent radius before regions are made, so a path can treat
    // the agent as a point and still keep clear of walls.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // Monotone partitioning needs no distance field, which is why none is built first. The border
    // size is 0 because the level is a single tile.
    rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // The default Detour filter accepts a polygon only if it shares a flag bit with the include
    // mask, so a polygon left at 0 could not be crossed.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Packs the meshes into one newly allocated block, copying from the arrays in p, so the Recast
    // meshes can be freed later without affecting the nav mesh.
    dtCreateNavMeshData(&p, &data, &size);
    dtNavMesh* mesh = dtAllocNavMesh();
    // The flag hands the block to the mesh, which releases it in dtFreeNavMesh; freeing data here
    // as well would be a double free.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    // Copied out now because pmesh is freed before the iteration ends.
    polys = pmesh->npolys;
    benchmark::DoNotOptimize(query);
    // Everything is released inside the loop, so the measured time includes the clean-up as well
    // as the build.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    rcFreePolyMeshDetail(dmesh);
    rcFreePolyMesh(pmesh);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
  }
  state.counters["polys"] = polys;
}
BENCHMARK(BM_NavMeshBuild_100m_100Obstacles_Bare)->Unit(benchmark::kMillisecond);

void BM_Path_Ours(benchmark::State& state) {
  Setup();
  NavMesh::Build(Level(), Cells03());
  // Kept outside the loop so that one path object is reused by every query.
  NavMeshPath path;
  int i = 0;
  for (auto _ : state) {
    // Cycles through 17 start and end pairs, so the queries are not all identical. With i = 20, a
    // is 3 and the path runs from (-45, -48) to (45, 48), corner to corner across the obstacle
    // rows.
    float a = static_cast<float>(i++ % 17);
    NavMesh::CalculatePath({-48 + a, 0, -48}, {48 - a, 0, 48}, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
}
BENCHMARK(BM_Path_Ours)->Unit(benchmark::kMicrosecond);

void BM_Path_Bare(benchmark::State& state) {
  Setup();
  NavMesh::Build(Level(), Cells03());
  // Queries the mesh that NavMesh::Build just made, so both path benchmarks search the same
  // polygons and differ only in the code around the search.
  DetourNavMeshData& m = *NavigationService::Instance()->mesh();
  dtQueryFilter filter;
  dtPolyRef polys[256];
  float straight[256 * 3];
  // Half extents: the search for a nearby polygon reaches 1 m sideways and 2 m up and down from
  // the point.
  const float ext[3] = {1, 2, 1};
  int i = 0;
  for (auto _ : state) {
    float a = static_cast<float>(i++ % 17);
    float s[3] = {-48 + a, 0, -48}, e[3] = {48 - a, 0, 48}, sn[3], en[3];
    dtPolyRef sr = 0, er = 0;
    // findPath works on polygon references, so both ends are first matched to a polygon and moved
    // to the nearest point on it.
    m.query->findNearestPoly(s, ext, &filter, &sr, sn);
    m.query->findNearestPoly(e, ext, &filter, &er, en);
    int n = 0, ns = 0;
    m.query->findPath(sr, er, sn, en, &filter, polys, &n, 256);
    // Turns the polygon corridor into corner points, three floats each. The null arguments decline
    // the per-corner flags and polygon references.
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
    // The 97 sample points run diagonally over the level, 1 m above the floor, and some fall
    // inside obstacles: a = 12 gives (-36, 1, 14), within the box centred at (-35, 15).
    float a = static_cast<float>(i++ % 97);
    benchmark::DoNotOptimize(NavMesh::SamplePosition({-48 + a, 1.0f, 20 - a * 0.5f}, 2.0f));
  }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

// Agents spread over the level, each walking to the opposite side. Every agent count runs the same
// stretch of walking from the same start: one iteration puts every agent back at its start (untimed) and
// then times kAgentFrames update passes, so 10 and 1,000 agents are measured over the same part of their
// walk (at the end of it most are still walking: see "walking_at_end").
constexpr int kAgentFrames = 300;  // 5 s at 60 frames a second

void BM_AgentsPerFrame(benchmark::State& state) {
  Setup();
  NavMesh::Build(Level(), Cells03());
  const int n = static_cast<int>(state.range(0));
  struct Walker {
    NavMeshAgent* agent;
    Vec3 start;
  };
  std::vector<Walker> walkers;
  for (int i = 0; i < n; ++i) {
    SceneObject* o = World::Get().CreateObject("Agent");
    // Scatters the starts over whole-metre positions from -47 to 46. The pattern repeats after 94
    // agents, so larger counts put several on the same spot: i = 0 and i = 94 both start at (-47,
    // -47).
    float x = -47.0f + static_cast<float>((i * 37) % 94), z = -47.0f + static_cast<float>((i * 53) % 94);
    o->transform().SetPosition({x, 0, z});
    auto* a = o->AddComponent<NavMeshAgent>();
    if (!a->isOnNavMesh()) {  // spawned inside an obstacle
      World::Get().DestroyImmediate(o);
      continue;
    }
    // The start is read back from the transform after the agent was added, and every iteration
    // returns to this point.
    walkers.push_back({a, o->transform().position()});
  }
  NavigationService& nav = *NavigationService::Instance();
  double walkingAtEnd = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const Walker& w : walkers) {
      // Warp comes first so the new destination is set from the start position. The target is the
      // start mirrored through the centre: (-10, 6) walks to (10, -6).
      w.agent->Warp(w.start);
      w.agent->SetDestination({-w.start.x, 0, -w.start.z});
    }
    state.ResumeTiming();
    for (int f = 0; f < kAgentFrames; ++f) nav.UpdateAgents(1.0f / 60.0f);
    state.PauseTiming();
    int walking = 0;
    for (const Walker& w : walkers) walking += glm::length(w.agent->velocity()) > 0.05f ? 1 : 0;
    // Overwritten on each iteration, so the counter shows the last one. The empty check avoids
    // dividing zero by zero.
    walkingAtEnd = walkers.empty() ? 0.0 : static_cast<double>(walking) / static_cast<double>(walkers.size());
    // The timer must be running again here, because the next pass begins by pausing it and the
    // library stops it itself when the loop ends.
    state.ResumeTiming();
  }
  // Uses the agents that were kept, which can be fewer than the requested count.
  const double agentFrames = static_cast<double>(kAgentFrames) * static_cast<double>(walkers.size());
  state.counters["agents"] = static_cast<double>(walkers.size());
  state.counters["walking_at_end"] = walkingAtEnd;
  // Seconds per frame and per agent-frame, averaged over the timed frames.
  state.counters["frame"] = benchmark::Counter(kAgentFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
  // The rate is total units over time, and the invert flag makes it time per unit. If an iteration
  // took 30 ms with 100 agents, frame would be 0.1 ms and agent_frame 1 microsecond.
  state.counters["agent_frame"] = benchmark::Counter(agentFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}
// The time column covers one iteration, which is 300 frames; the frame counter holds the cost of a
// single one.
BENCHMARK(BM_AgentsPerFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
