// Geometry for a navigation-mesh build: world-space triangles, each walkable (its top can be walked on when
// not too steep) or an obstacle (blocks agents, never walked on).
#pragma once

#include <vector>

#include "platform/math/Types.h"

namespace peek {

struct NavMeshInput {
  std::vector<float> vertices;  ///< x, y, z per vertex, world space, metres
  std::vector<int> triangles;   ///< three vertex indices per triangle
  std::vector<bool> walkable;   ///< one per triangle

  // A box (full size) posed by a world matrix; its 12 triangles.
  void AddBox(const Mat4& worldFromLocal, const Vec3& center, const Vec3& size, bool isWalkable);
  void AddBox(const Vec3& center, const Vec3& size, bool isWalkable);
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool isWalkable);
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  bool empty() const { return triangles.empty(); }
  bool operator==(const NavMeshInput&) const = default;  ///< the same geometry, triangle for triangle
};

}  // namespace peek
