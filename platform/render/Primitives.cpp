// Generation of the primitive meshes.
#include "platform/render/Primitives.h"

#include <cmath>

namespace peek {

namespace {
// Builds vertex and index lists for five primitive shapes. BuildPrimitive chooses by shape: the
// box gets its faces from AddBox, the plane is written out directly, and the sphere, capsule and
// cylinder are profiles that AddRevolution sweeps around the Y axis. The adding functions append
// to the mesh and offset their indices by the vertices already there, so one mesh can be put
// together from several parts.
constexpr float kPi = 3.14159265358979f;

// Faces share no vertices, because each corner needs a separate normal per face for flat shading:
// 6 faces give 24 vertices and 36 indices.
void AddBox(MeshData& m) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    // For the +X face u is (0, 1, 0) and v becomes (0, 0, 1). The face centre lies half a unit
    // along n, so the corners fall at ±0.5.
    Vec3 v = glm::cross(n, u);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 c = n * 0.5f;
    m.vertices.push_back({c - u * 0.5f - v * 0.5f, n});
    m.vertices.push_back({c + u * 0.5f - v * 0.5f, n});
    m.vertices.push_back({c + u * 0.5f + v * 0.5f, n});
    m.vertices.push_back({c - u * 0.5f + v * 0.5f, n});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  }
}

// A surface of revolution about Y: profile points (radius, height, normal in the XY plane).
struct ProfilePoint {
  float radius, y, nr, ny;
};

void AddRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const auto rings = static_cast<std::uint32_t>(profile.size());
  for (const ProfilePoint& p : profile) {
    // Runs to segments inclusive: the last vertex of a ring repeats the position of the first and
    // closes the seam, so 24 segments give 25 vertices. The caller must pass at least one segment.
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{p.radius * c, p.y, p.radius * sn}, glm::normalize(Vec3{p.nr * c, p.ny, p.nr * sn})});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  // Written as r + 1 < rings because rings - 1 would wrap around for an empty profile.
  for (std::uint32_t r = 0; r + 1 < rings; ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = base + r * stride + s, b = a + stride;
      for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
    }
}

std::vector<ProfilePoint> Hemisphere(float radius, float centreY, bool top, int steps) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    // Bottom to top: the lower cap from -90° to 0°, the upper one from 0° to 90°.
    float phi = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
    out.push_back({radius * std::cos(phi), centreY + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  return out;
}
}  // namespace

MeshData BuildPrimitive(PrimitiveShape shape) {
  MeshData m;
  switch (shape) {
    case PrimitiveShape::Box: AddBox(m); break;
    case PrimitiveShape::Sphere: {
      std::vector<ProfilePoint> p;
      // 17 rings from pole to pole; at both poles the ring's vertices coincide.
      for (int i = 0; i <= 16; ++i) {
        float phi = -kPi * 0.5f + kPi * static_cast<float>(i) / 16.0f;
        p.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
      }
      AddRevolution(m, p, 24);
      break;
    }
    case PrimitiveShape::Capsule: {
      auto bottom = Hemisphere(0.5f, -0.5f, false, 8);
      auto top = Hemisphere(0.5f, 0.5f, true, 8);
      // The lower cap ends at radius 0.5, height -0.5 and the upper one starts at radius 0.5,
      // height 0.5. The sweep joins these two rings, which makes the straight side without a part
      // of its own.
      bottom.insert(bottom.end(), top.begin(), top.end());
      AddRevolution(m, bottom, 24);
      break;
    }
    case PrimitiveShape::Cylinder: {
      // Side and caps are separate sweeps, so the rim vertices exist twice with different normals
      // and the edge stays sharp.
      AddRevolution(m, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, 24);
      AddRevolution(m, {{0.0f, 1.0f, 0, 1}, {0.5f, 1.0f, 0, 1}}, 24);
      AddRevolution(m, {{0.5f, -1.0f, 0, -1}, {0.0f, -1.0f, 0, -1}}, 24);
      break;
    }
    case PrimitiveShape::Plane: {
      const Vec3 n{0, 1, 0};
      m.vertices = {{{-5, 0, -5}, n}, {{5, 0, -5}, n}, {{5, 0, 5}, n}, {{-5, 0, 5}, n}};
      m.indices = {0, 1, 2, 0, 2, 3};
      break;
    }
  }
  return m;
}

}  // namespace peek
