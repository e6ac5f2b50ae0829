// The navigation-mesh build: rasterise the input triangles into voxels, keep the spans an agent fits on,
// grow regions, trace their outlines into polygons, then hand them to the runtime mesh.
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <cmath>
#include <cstring>

#include "platform/nav/detour/DetourNavMeshData.h"

namespace peek {

namespace {
constexpr int kMaxVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;
// Voxel grid limits: polygon vertices are stored as 16-bit cell coordinates, and a grid beyond a few million
// cells (about 800 x 800 m at 0.2 m cells) is a content mistake that would exhaust memory.
constexpr double kMaxCellsPerAxis = 32768.0;
constexpr double kMaxCells = 16777216.0;

// Owns the intermediate Recast objects of one build.
struct Stages {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~Stages() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

bool Fail(std::string* error, const char* stage) {
  if (error) *error = std::string("navigation mesh build failed at ") + stage;
  return false;
}

rcConfig MakeConfig(const NavMeshInput& in, const NavMeshBuildSettings& s) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = 1.0f * cfg.ch;
  rcCalcBounds(in.vertices.data(), static_cast<int>(in.vertices.size() / 3), cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;  // room above the highest floor
  return cfg;
}

// The grid size, once the bounds are known to give a grid Recast can hold.
bool SizeGrid(rcConfig& cfg, std::string* error) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(cfg.bmin[i]) || !std::isfinite(cfg.bmax[i])) {
      if (error) *error = "navigation mesh build: the geometry has a coordinate that is not a finite number";
      return false;
    }
  }
  const double w = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs + 1.0;
  const double h = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs + 1.0;
  if (w > kMaxCellsPerAxis || h > kMaxCellsPerAxis || w * h > kMaxCells) {
    if (error)
      *error = "navigation mesh build: the geometry spans " + std::to_string(static_cast<long long>(w)) + " x " +
               std::to_string(static_cast<long long>(h)) + " cells of " + std::to_string(cfg.cs) +
               " m, more than the grid can hold; shrink the geometry or raise cellSize";
    return false;
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return true;
}

// Step 2. Rasterise: walkable triangles that are not too steep become walkable spans, the rest solid.
bool Rasterize(rcContext& ctx, const NavMeshInput& in, const rcConfig& cfg, Stages& st) {
  st.solid = rcAllocHeightfield();
  if (!st.solid || !rcCreateHeightfield(&ctx, *st.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  const int ntris = in.triangleCount();
  const int nverts = static_cast<int>(in.vertices.size() / 3);
  // Recast's own allocator, not the heap's operator new: builds run beside the frames, whose allocations
  // are counted and kept at none.
  rcTempVector<unsigned char> areas(ntris, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), nverts, in.triangles.data(), ntris,
                          areas.data());
  for (int i = 0; i < ntris; ++i)
    if (!in.walkable[i]) areas[i] = RC_NULL_AREA;
  return rcRasterizeTriangles(&ctx, in.vertices.data(), nverts, in.triangles.data(), areas.data(), ntris,
                              *st.solid, cfg.walkableClimb);
}

// Step 3. Filter: drop spans an agent cannot stand on (ledges, low ceilings), keep small steps walkable.
void Filter(rcContext& ctx, const rcConfig& cfg, Stages& st) {
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *st.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *st.solid);
}

// Step 4. Compact and erode by the agent radius; Step 5. regions. Monotone partitioning: about 1.6 times as fast as
// the watershed over a distance field on open levels, at the price of longer, thinner polygons (paths are
// straightened afterwards, so agents do not see the difference).
bool Partition(rcContext& ctx, const rcConfig& cfg, Stages& st) {
  st.chf = rcAllocCompactHeightfield();
  if (!st.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid, *st.chf))
    return false;
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *st.chf)) return false;
  return rcBuildRegionsMonotone(&ctx, *st.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
}

// Step 6. Outlines, polygons and the height detail.
bool Polygonize(rcContext& ctx, const rcConfig& cfg, Stages& st) {
  st.cset = rcAllocContourSet();
  if (!st.cset || !rcBuildContours(&ctx, *st.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *st.cset)) return false;
  st.pmesh = rcAllocPolyMesh();
  if (!st.pmesh || !rcBuildPolyMesh(&ctx, *st.cset, cfg.maxVertsPerPoly, *st.pmesh)) return false;
  st.dmesh = rcAllocPolyMeshDetail();
  return st.dmesh &&
         rcBuildPolyMeshDetail(&ctx, *st.pmesh, *st.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *st.dmesh);
}

// Step 7. The runtime mesh's one tile, as the bytes Detour reads.
bool CreateTile(const NavMeshBuildSettings& s, const rcConfig& cfg, Stages& st, NavMeshTile& tile) {
  for (int i = 0; i < st.pmesh->npolys; ++i) st.pmesh->flags[i] = st.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof(p));
  p.verts = st.pmesh->verts;
  p.vertCount = st.pmesh->nverts;
  p.polys = st.pmesh->polys;
  p.polyAreas = st.pmesh->areas;
  p.polyFlags = st.pmesh->flags;
  p.polyCount = st.pmesh->npolys;
  p.nvp = st.pmesh->nvp;
  p.detailMeshes = st.dmesh->meshes;
  p.detailVerts = st.dmesh->verts;
  p.detailVertsCount = st.dmesh->nverts;
  p.detailTris = st.dmesh->tris;
  p.detailTriCount = st.dmesh->ntris;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  rcVcopy(p.bmin, st.pmesh->bmin);
  rcVcopy(p.bmax, st.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &tile.data, &tile.size)) return false;
  tile.polyCount = st.pmesh->npolys;
  return true;
}
}  // namespace

DetourNavMeshData::DetourNavMeshData() {
  filter.setIncludeFlags(0xffff);
  filter.setExcludeFlags(0);
}

DetourNavMeshData::~DetourNavMeshData() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

NavMeshTile::~NavMeshTile() { dtFree(data); }

bool BuildNavMeshTile(const NavMeshInput& in, const NavMeshBuildSettings& s, NavMeshTile& tile, std::string* error) {
  if (in.empty() || in.walkable.size() != static_cast<std::size_t>(in.triangleCount())) {
    if (error) *error = "navigation mesh build: no geometry";
    return false;
  }
  rcContext ctx(false);
  // Step 1. Configuration from the agent and voxel settings.
  rcConfig cfg = MakeConfig(in, s);
  if (!SizeGrid(cfg, error)) return false;
  Stages st;
  if (!Rasterize(ctx, in, cfg, st)) return Fail(error, "rasterisation");
  Filter(ctx, cfg, st);
  if (!Partition(ctx, cfg, st)) return Fail(error, "regions");
  if (!Polygonize(ctx, cfg, st)) return Fail(error, "polygons");
  if (st.pmesh->npolys == 0) {
    if (error) *error = "navigation mesh build: no walkable surface";
    return false;
  }
  if (!CreateTile(s, cfg, st, tile)) return Fail(error, "runtime mesh (too many vertices?)");
  return true;
}

bool AdoptNavMeshTile(NavMeshTile& tile, DetourNavMeshData& out, std::string* error) {
  out.mesh = dtAllocNavMesh();
  // The mesh frees the tile's bytes from here on.
  if (!out.mesh || dtStatusFailed(out.mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA)))
    return Fail(error, "runtime mesh (too many vertices?)");
  tile.data = nullptr;
  tile.size = 0;
  out.query = dtAllocNavMeshQuery();
  out.polyCount = tile.polyCount;
  if (!out.query || dtStatusFailed(out.query->init(out.mesh, 4096))) return Fail(error, "runtime mesh (too many vertices?)");
  return true;
}

bool BuildNavMeshDataInto(const NavMeshInput& in, const NavMeshBuildSettings& s, DetourNavMeshData& out,
                          std::string* error) {
  NavMeshTile tile;
  return BuildNavMeshTile(in, s, tile, error) && AdoptNavMeshTile(tile, out, error);
}

std::unique_ptr<DetourNavMeshData> BuildNavMeshData(const NavMeshInput& in, const NavMeshBuildSettings& s,
                                                    std::string* error) {
  auto out = std::make_unique<DetourNavMeshData>();
  if (!BuildNavMeshDataInto(in, s, *out, error)) return nullptr;
  return out;
}

}  // namespace peek
