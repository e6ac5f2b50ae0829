// An agent's backend record: its corridor over the Detour mesh and its motion state.
#pragma once

#include <DetourPathCorridor.h>

#include "platform/math/Types.h"
#include "platform/nav/NavMesh.h"

namespace peek {

class NavMeshAgent;
struct DetourNavMeshData;

struct AgentState {
  static constexpr int kMaxPathPolys = 256;

  NavMeshAgent* owner = nullptr;
  dtPathCorridor corridor;
  bool onMesh = false;
  bool hasPath = false;
  bool pending = false;  // destination asked for before a mesh existed
  Vec3 pendingTarget{0.0f};
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  Vec3 pos{0.0f};          // on the mesh
  Vec3 writtenPos{0.0f};   // object position this record last wrote or saw
  Vec3 velocity{0.0f};
  Vec3 desired{0.0f};
  bool velocityOverride = false;

  AgentState() { corridor.init(kMaxPathPolys); }
};

// Helpers over a built mesh (NavMeshQueries.cpp).
struct PolyPath {
  dtPolyRef polys[AgentState::kMaxPathPolys];
  int count = 0;
  dtPolyRef startRef = 0;
  Vec3 start{0.0f}, end{0.0f};
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};
// Nearest polygon within half extents; 0 when none.
dtPolyRef NearestPoly(const DetourNavMeshData& m, const Vec3& p, const Vec3& halfExtents, Vec3* nearest);
bool FindPolyPath(const DetourNavMeshData& m, dtPolyRef startRef, const Vec3& start, const Vec3& target,
                  PolyPath& out);
// Corners of a corridor-like path (start to end).
void StraightPath(const DetourNavMeshData& m, const Vec3& start, const Vec3& end, const dtPolyRef* polys, int n,
                  std::vector<Vec3>& corners);
// Length of that path measured from `start`, without building the corner list (no allocation).
float StraightPathLength(const DetourNavMeshData& m, const Vec3& start, const Vec3& end, const dtPolyRef* polys,
                         int n);

}  // namespace peek
