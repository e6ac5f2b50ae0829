// Turns a collider's shape description and its object's scale into a Bullet shape and the exact
// dimensions the query code uses.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet/BulletBackend.h"

namespace peek {

namespace {
// Derives a collider's Bullet shape from its description and its object's scale, and keeps the
// matching scaled dimensions in the same proxy. BuildShape records both inputs, chooses the shape
// by kind and leaves meshes to BuildMesh. PlaceProxy reads the recorded description and scale to
// turn the object's pose into the collider's, so it must run after BuildShape.
constexpr float kMinSize = 1e-4f;  // metres: degenerate shapes are grown to this

void BuildMesh(ColliderProxy& p, const Vec3& scale) {
  auto* mc = static_cast<MeshCollider*>(p.owner);
  std::vector<Vec3> verts;
  std::vector<int> tris;
  mc->CollectTriangles(verts, tris);
  p.meshVerts.clear();
  p.meshTris = tris;
  for (const Vec3& v : verts) p.meshVerts.push_back(v * scale);
  p.mesh = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    p.mesh->addTriangle(ToBt(p.meshVerts[tris[i]]), ToBt(p.meshVerts[tris[i + 1]]), ToBt(p.meshVerts[tris[i + 2]]),
                        false);
  if (p.mesh->getNumTriangles() == 0) {
    p.shape = std::make_unique<btEmptyShape>();
    return;
  }
  // The Bullet shape reads its triangles through this pointer, so the proxy has to keep the mesh
  // alive as long as the shape.
  p.shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
  p.meshRevision = mc->revision();
}
}  // namespace

void BuildShape(ColliderProxy& p, const ShapeDesc& d, const Vec3& scale) {
  p.desc = d;
  p.scale = scale;
  // Extents use the scale's magnitude, so a mirrored object still gets positive sizes; PlaceProxy
  // keeps the sign to mirror the centre.
  Vec3 s = glm::abs(scale);
  switch (d.kind) {
    case ShapeKind::Box: {
      p.half = glm::max(d.size * 0.5f * s, Vec3(kMinSize));
      p.shape = std::make_unique<btBoxShape>(ToBt(p.half));
      break;
    }
    case ShapeKind::Sphere: {
      p.radius = std::max(d.radius * std::max({s.x, s.y, s.z}), kMinSize);
      p.shape = std::make_unique<btSphereShape>(p.radius);
      break;
    }
    case ShapeKind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float across = 0.0f;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, s[i]);
      p.radius = std::max(d.radius * across, kMinSize);
      // Bullet's capsule height excludes the caps. With height 2, radius 0.5, direction 1 and
      // scale (1, 2, 3), the radius is 1.5, halfLine is 0.5 and Bullet gets height 1.
      float halfLine = std::max(d.height * 0.5f * s[axis] - p.radius, 0.0f);
      p.segA = Vec3(0.0f);
      p.segB = Vec3(0.0f);
      p.segA[axis] = -halfLine;
      p.segB[axis] = halfLine;
      if (axis == 0) p.shape = std::make_unique<btCapsuleShapeX>(p.radius, 2.0f * halfLine);
      else if (axis == 2) p.shape = std::make_unique<btCapsuleShapeZ>(p.radius, 2.0f * halfLine);
      else p.shape = std::make_unique<btCapsuleShape>(p.radius, 2.0f * halfLine);
      break;
    }
    case ShapeKind::Mesh:
      BuildMesh(p, scale);
      break;
  }
  p.object.setCollisionShape(p.shape.get());
}

void PlaceProxy(ColliderProxy& p) {
  Vec3 offset = p.desc.kind == ShapeKind::Mesh ? Vec3(0.0f) : p.objRot * (p.desc.center * p.scale);
  p.worldPos = p.objPos + offset;
  btTransform xf;
  xf.setOrigin(ToBt(p.worldPos));
  xf.setRotation(ToBt(p.objRot));
  p.object.setWorldTransform(xf);
}

}  // namespace peek
