// Queries on the running world's navigation mesh, and building one from code.
//
// The mesh is built by the navigation service when a scene loads, from the colliders of objects that carry a
// NavMeshSource (see NavMeshSource.h), with the scene's settings "navigation" (NavMeshBuildSettings.h).
// Tests and tools can build one directly from boxes and triangles with Build().
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Types.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshInput.h"

namespace peek {

enum class NavMeshPathStatus {
  PathComplete,  ///< reaches the destination
  PathPartial,   ///< ends at the reachable mesh point nearest the destination
  PathInvalid,   ///< no path (no mesh, or start or destination not near the mesh)
};

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vec3> corners;  ///< start, turning points, end; on the mesh surface
  void Clear() {
    status = NavMeshPathStatus::PathInvalid;
    corners.clear();
  }
  float Length() const;
};

namespace NavMesh {

// A destination farther than this from every mesh point (metres, along each axis) has no path.
inline constexpr float kDestinationSearch = 10.0f;
// A destination whose nearest mesh point is farther than this (metres) is reached only partially.
inline constexpr float kOnMeshTolerance = 0.25f;

bool exists();
// The mesh point nearest to `point` within maxDistance (metres, straight-line), or nothing.
std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance);
// A path over the mesh; false (status invalid) when there is none.
bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);
// Replaces the running world's mesh. False with *error (and no mesh) when the build fails.
bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::string* error = nullptr);
// Rebuilds from the current scene's NavMeshSource objects with the scene's settings.
bool BuildFromScene(std::string* error = nullptr);
void Clear();
int polygonCount();

}  // namespace NavMesh
}  // namespace peek
