// Point sampling and path finding over the built mesh, shared by NavMesh:: and the agents.
#include <algorithm>
#include <cmath>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationService.h"
#include "platform/nav/detour/AgentState.h"
#include "platform/nav/detour/DetourNavMeshData.h"

namespace peek {

// Answers position and path questions on the built mesh through Detour's query object.
// CalculatePath shows the chain: NearestPoly snaps the start, FindPolyPath snaps the target and
// finds the run of polygons between them, and StraightPath turns that run into corners. The
// helpers take a mesh the caller already holds, while the NavMesh functions ask the service for
// the current one on every call and cope with its absence. A polygon reference of 0 means nothing
// was found.
dtPolyRef NearestPoly(const DetourNavMeshData& m, const Vec3& p, const Vec3& halfExtents, Vec3* nearest) {
  dtPolyRef ref = 0;
  float out[3];
  if (dtStatusFailed(m.query->findNearestPoly(&p.x, &halfExtents.x, &m.filter, &ref, out)) || !ref) return 0;
  if (nearest) *nearest = Vec3(out[0], out[1], out[2]);
  return ref;
}

bool FindPolyPath(const DetourNavMeshData& m, dtPolyRef startRef, const Vec3& start, const Vec3& target,
                  PolyPath& out) {
  out.count = 0;
  out.status = NavMeshPathStatus::PathInvalid;
  out.startRef = startRef;
  out.start = start;
  Vec3 endPos;
  dtPolyRef endRef = NearestPoly(m, target, Vec3(NavMesh::kDestinationSearch), &endPos);
  if (!startRef || !endRef) return false;
  dtStatus st = m.query->findPath(startRef, endRef, &start.x, &endPos.x, &m.filter, out.polys, &out.count,
                                  AgentState::kMaxPathPolys);
  if (dtStatusFailed(st) || out.count == 0) return false;
  // Detour also succeeds when the target cannot be reached or the buffer is full, with polygons
  // leading only part of the way; the last polygon then differs from endRef.
  bool partial = out.polys[out.count - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
  if (partial) {
    float closest[3];
    // The end moves onto the last polygon reached, so that StraightPath gets an end inside its own
    // polygons.
    m.query->closestPointOnPoly(out.polys[out.count - 1], &endPos.x, closest, nullptr);
    endPos = Vec3(closest[0], closest[1], closest[2]);
  }
  // A target too far off the mesh makes the path partial even when its nearest polygon was
  // reached.
  if (glm::length(endPos - target) > NavMesh::kOnMeshTolerance) partial = true;
  out.end = endPos;
  out.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

void StraightPath(const DetourNavMeshData& m, const Vec3& start, const Vec3& end, const dtPolyRef* polys, int n,
                  std::vector<Vec3>& corners) {
  corners.clear();
  if (n <= 0) return;
  constexpr int kMax = 256;
  float pts[kMax * 3];
  int count = 0;
  // A failed call leaves count at 0 and so no corners; a longer path is cut at 256.
  m.query->findStraightPath(&start.x, &end.x, polys, n, pts, nullptr, nullptr, &count, kMax);
  for (int i = 0; i < count; ++i) corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
}

float StraightPathLength(const DetourNavMeshData& m, const Vec3& start, const Vec3& end, const dtPolyRef* polys,
                         int n) {
  if (n <= 0) return 0.0f;
  constexpr int kMax = 256;
  float pts[kMax * 3];
  int count = 0;
  m.query->findStraightPath(&start.x, &end.x, polys, n, pts, nullptr, nullptr, &count, kMax);
  float len = 0.0f;
  // Measured from start: corners (0,0,0), (3,0,0), (3,0,4) from the origin add 0 + 3 + 4 = 7.
  Vec3 prev = start;
  for (int i = 0; i < count; ++i) {
    const Vec3 p(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    len += glm::length(p - prev);
    prev = p;
  }
  return len;
}

float NavMeshPath::Length() const {
  float len = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) len += glm::length(corners[i] - corners[i - 1]);
  return len;
}

namespace NavMesh {

namespace {
DetourNavMeshData* Mesh() {
  NavigationService* s = NavigationService::Instance();
  return s ? s->mesh() : nullptr;
}
}  // namespace

bool exists() { return Mesh() != nullptr; }

int polygonCount() {
  DetourNavMeshData* m = Mesh();
  return m ? m->polyCount : 0;
}

std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance) {
  DetourNavMeshData* m = Mesh();
  // The negated comparison also refuses a NaN distance, and one NaN coordinate makes the whole sum
  // NaN.
  if (!m || !(maxDistance >= 0.0f) || std::isnan(point.x + point.y + point.z)) return std::nullopt;
  Vec3 nearest;
  if (!NearestPoly(*m, point, Vec3(maxDistance), &nearest)) return std::nullopt;
  // The search covers a box, whose corners lie beyond maxDistance: with 1, a hit offset by (0.9,
  // 0, 0.9) is about 1.27 away and refused.
  if (glm::length(nearest - point) > maxDistance) return std::nullopt;
  return nearest;
}

bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
  path.Clear();
  DetourNavMeshData* m = Mesh();
  if (!m) return false;
  const NavMeshBuildSettings& s = NavigationService::Instance()->settings();
  Vec3 start;
  dtPolyRef startRef = NearestPoly(*m, from, Vec3(s.agentRadius * 2.0f, s.agentHeight, s.agentRadius * 2.0f), &start);
  PolyPath pp;
  if (!FindPolyPath(*m, startRef, start, to, pp)) return false;
  StraightPath(*m, pp.start, pp.end, pp.polys, pp.count, path.corners);
  path.status = pp.status;
  return true;
}

bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::string* error) {
  NavigationService* s = NavigationService::Instance();
  if (!s) {
    if (error) *error = "navigation is not initialised";
    return false;
  }
  return s->Build(input, settings, error);
}


void Clear() {
  if (NavigationService* s = NavigationService::Instance()) s->ClearMesh();
}

}  // namespace NavMesh
}  // namespace peek
