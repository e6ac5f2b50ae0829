// Vector, rotation and colour types of the engine layer.
// Storage is glm's; the engine's own semantics (axes, Euler order, angle thresholds) live in Rotation.h and Scalar.h.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace peek {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// World axes: +Y up, +Z forward, +X right.
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kBack{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kLeft{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kZero3{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kOne3{1.0f, 1.0f, 1.0f};

// "No point": every component +infinity.
inline constexpr Vec3 kNoPoint{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::infinity()};
inline bool IsNoPoint(const Vec3& v) { return v.x == kNoPoint.x && v.y == kNoPoint.y && v.z == kNoPoint.z; }

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // glm order: w, x, y, z

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

inline Color LerpColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace peek
