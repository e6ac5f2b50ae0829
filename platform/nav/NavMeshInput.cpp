// Building navigation input geometry from boxes and triangles.
#include "platform/nav/NavMeshInput.h"

namespace peek {

void NavMeshInput::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool isWalkable) {
  int base = static_cast<int>(vertices.size() / 3);
  for (const Vec3& v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
  walkable.push_back(isWalkable);
}

void NavMeshInput::AddBox(const Mat4& m, const Vec3& center, const Vec3& size, bool isWalkable) {
  Vec3 h = size * 0.5f;
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    c[i] = Vec3(m * Vec4(local, 1.0f));
  }
  // Wound so that the outward normal follows (b - a) x (c - a) in a right-handed sense; the builder reads
  // the +Y faces as floors.
  static constexpr int kFaces[12][3] = {{2, 6, 3}, {3, 6, 7}, {0, 1, 4}, {1, 5, 4}, {0, 4, 2}, {2, 4, 6},
                                        {1, 3, 5}, {3, 7, 5}, {0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}};
  for (const auto& f : kFaces) AddTriangle(c[f[0]], c[f[1]], c[f[2]], isWalkable);
}

void NavMeshInput::AddBox(const Vec3& center, const Vec3& size, bool isWalkable) {
  AddBox(Mat4(1.0f), center, size, isWalkable);
}

}  // namespace peek
