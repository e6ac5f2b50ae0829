// glTF's asset right is -X, the game's is +X: values are mirrored across X on the way in, which is
// conjugation by diag(-1, 1, 1). Faces keep their outside by swapping two corners (see GltfMeshes.cpp).
#pragma once

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Types.h"

namespace peek::gltf {

inline Vec3 Mirror(const Vec3& v) { return {-v.x, v.y, v.z}; }
inline Quat Mirror(const Quat& q) { return Quat(q.w, q.x, -q.y, -q.z); }
inline Mat4 Mirror(const Mat4& m) {
  const Mat4 s = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
  return s * m * s;
}

}  // namespace peek::gltf
