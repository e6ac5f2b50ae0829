// Tunables of the navigation-mesh build, read from a scene file's settings "navigation" object:
//   {"agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.4, "agentSlope": 45, "cellSize": 0.2, "cellHeight": 0.1}
// Missing keys keep their defaults; a value of the wrong kind or out of range gives one error line and the
// default.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace peek {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;    ///< metres, [0.05, 10]: walkable area is eroded by this from walls
  float agentHeight = 2.0f;    ///< metres, [0.1, 20]: minimum free height above walkable ground
  float agentClimb = 0.4f;     ///< metres, [0, 10]: highest step an agent walks up
  float agentSlope = 45.0f;    ///< degrees, [0, 89]: steepest walkable slope
  float cellSize = 0.2f;       ///< metres, [0.05, 2]: horizontal voxel size (smaller: finer, slower build)
  float cellHeight = 0.1f;     ///< metres, [0.02, 1]: vertical voxel size
  float minRegionArea = 2.0f;  ///< m², >= 0: smaller isolated islands are dropped
  float maxEdgeLength = 12.0f;  ///< metres, >= 0: long polygon edges are split (0 = never)

  // Reads a "navigation" settings object (null or absent keys: defaults).
  static NavMeshBuildSettings FromJson(const nlohmann::json& navigation);
  bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace peek
