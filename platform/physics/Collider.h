// Colliders: the shapes physics queries hit and bodies collide with. Thin front ends over the physics
// service, which owns the backend objects; a collider only exists in the backend while it is enabled and its
// object is active.
//
// A collider belongs to the nearest enabled Rigidbody on its object or an ancestor; hits on it then report
// that body and the body's object. A collider is on its object's layer, read at query time.
// Shape fields (center, size, radius, ...) may be changed at run time; the service notices the change at its
// next sync (before each physics step and at the frame's sync points, see Physics.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"
#include "platform/physics/PhysicsTypes.h"

namespace peek {

struct ColliderProxy;  // backend record, owned by the physics service

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's local frame, before the object's scale.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};      ///< box: full size, metres
  float radius = 0.5f;  ///< sphere, capsule: metres
  float height = 2.0f;  ///< capsule: end to end, metres (>= 2 * radius)
  int direction = 1;    ///< capsule axis: 0 = X, 1 = Y, 2 = Z
  bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
public:
  ~Collider() override;

  bool isTrigger = false;
  Vec3 center{0.0f};  ///< local offset of the shape, metres

  virtual ShapeDesc shape() const = 0;
  // World-space box around the shape (synced pose).
  Bounds bounds() const;
  // The body this collider belongs to, or nullptr.
  Rigidbody* attachedRigidbody() const;
  // Body's object when attached, else this collider's object.
  SceneObject& hitObject() const;
  // Whether the shape touches or holds the sphere: the test OverlapSphere applies to each collider it finds,
  // for code that keeps its own short list of colliders to test (no broadphase walk). False while the
  // collider is not in the backend (disabled, inactive), and for triggers the query would skip.
  bool TouchesSphere(const Vec3& center, float radius, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Order in which colliders entered the backend; breaks ties between equal hit distances.
  std::uint64_t creationOrder() const { return creationOrder_; }

  void OnEnable() override;
  void OnDisable() override;

  // The fields every collider type declares.
  template <class T>
  static void DescribeCommon(TypeBuilder<T>& t) {
    t.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
        .Field("center", static_cast<Vec3 T::*>(&Collider::center));
  }

private:
  friend class PhysicsService;
  ColliderProxy* proxy_ = nullptr;
  std::uint64_t creationOrder_ = 0;
};

class BoxCollider : public Collider {
public:
  Vec3 size{1.0f};  ///< full size, metres, > 0
  ShapeDesc shape() const override;
  static void Describe(TypeBuilder<BoxCollider>& t) { DescribeCommon(t);
    t.Field("size", &BoxCollider::size).RangeAbove(0); }
};

class SphereCollider : public Collider {
public:
  float radius = 0.5f;  ///< metres, > 0
  ShapeDesc shape() const override;
  static void Describe(TypeBuilder<SphereCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &SphereCollider::radius).RangeAbove(0);
  }
};

class CapsuleCollider : public Collider {
public:
  float radius = 0.5f;  ///< metres, > 0
  float height = 2.0f;  ///< end to end, metres; below 2 * radius it reads as a sphere
  int direction = 1;    ///< axis: 0 = X, 1 = Y, 2 = Z
  ShapeDesc shape() const override;
  static void Describe(TypeBuilder<CapsuleCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &CapsuleCollider::radius).RangeAbove(0)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }
};

// A static triangle mesh in the object's local frame. Content writes it as `vertices` ([x, y, z] each) and
// `triangles` (three vertex indices each), or as `boxes`: a list of [cx, cy, cz, sx, sy, sz] boxes
// (centre, full size) that the mesh is made of. Hit from both sides; `center` is not used (the vertices
// are already in the object's frame). On a dynamic body it takes part in
// queries and triggers only (the backend cannot simulate concave moving shapes).
class MeshCollider : public Collider {
public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<std::vector<float>> boxes;

  ShapeDesc shape() const override;
  // Appends the 12 triangles of a box (centre, full size) to vertices/triangles.
  void AddBox(const Vec3& boxCenter, const Vec3& boxSize);
  // Triangles from vertices/triangles plus the boxes, with bad indices dropped (one error line).
  void CollectTriangles(std::vector<Vec3>& outVerts, std::vector<int>& outTris) const;
  // Bumped by AddBox and SetMesh so the service rebuilds; direct edits of the lists need MarkChanged().
  std::uint32_t revision() const { return revision_; }
  void MarkChanged() { ++revision_; }

  static void Describe(TypeBuilder<MeshCollider>& t) {
    DescribeCommon(t);
    t.Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("boxes", &MeshCollider::boxes);
  }

private:
  std::uint32_t revision_ = 0;
};

}  // namespace peek
