// Collider front ends: forward enable/disable to the physics service and describe their shapes.
#include "platform/physics/Collider.h"

#include <limits>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletBackend.h"

namespace peek {

Collider::~Collider() {
  // No OnDisable runs when a whole world is torn down; the record must still go.
  if (proxy_)
    if (PhysicsService* s = PhysicsService::Instance()) s->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsService* s = PhysicsService::Instance()) s->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsService* s = PhysicsService::Instance()) s->RemoveCollider(*this);
}

// Without a backend record there is no synced pose, so the result is a default-sized box centred
// on the shape's offset under the current transform. The const_cast is there only to reach
// transform() from a const method.
Bounds Collider::bounds() const {
  Bounds b;
  if (!proxy_) {
    b.center = const_cast<Collider*>(this)->transform().TransformPoint(center);
    return b;
  }
  // The limits start inverted so that the first vertex replaces both.
  Vec3 l(std::numeric_limits<float>::max()), h(-std::numeric_limits<float>::max());
  if (proxy_->desc.kind == ShapeKind::Mesh) {
    // Bullet pads concave shapes by a margin; the vertices give the exact box.
    for (const Vec3& v : proxy_->meshVerts) {
      Vec3 w = proxy_->worldPos + proxy_->objRot * v;
      l = glm::min(l, w);
      h = glm::max(h, w);
    }
    // With no vertices the inverted limits would survive and give a huge negative box; this
    // collapses it to a point at the object.
    if (proxy_->meshVerts.empty()) l = h = proxy_->worldPos;
  } else {
    btVector3 lo, hi;  // exact for boxes, spheres and capsules
    proxy_->shape->getAabb(proxy_->object.getWorldTransform(), lo, hi);
    l = FromBt(lo);
    h = FromBt(hi);
  }
  // Corners (0, 0, 0) and (2, 4, 2) give centre (1, 2, 1) and extents (1, 2, 1), which are half
  // sizes.
  b.center = (l + h) * 0.5f;
  b.extents = (h - l) * 0.5f;
  return b;
}

// Null while the collider has no backend record, so hitObject() then falls back to the collider's
// own object.
Rigidbody* Collider::attachedRigidbody() const { return proxy_ && proxy_->body ? proxy_->body->owner : nullptr; }

SceneObject& Collider::hitObject() const {
  Rigidbody* rb = attachedRigidbody();
  return rb ? rb->owner() : owner();
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.center = center;
  d.size = size;
  return d;
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.center = center;
  d.radius = radius;
  return d;
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

// The descriptor carries no geometry, so two meshes with different vertices compare equal here;
// revision() is what tells edits of the lists apart.
ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Mesh;
  d.center = center;
  return d;
}

void MeshCollider::AddBox(const Vec3& c, const Vec3& s) {
  // Taken before the corners are pushed, so the new faces index this box and not earlier vertices.
  int base = static_cast<int>(vertices.size());
  Vec3 h = s * 0.5f;
  // Bits 0, 1 and 2 of i pick the +x, +y and +z side: corner 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    vertices.push_back(c + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  // Two triangles per side, wound so that their normals point outward for positive sizes.
  static constexpr int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                        {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : kFaces)
    for (int k : f) triangles.push_back(base + k);
  ++revision_;
}

void MeshCollider::CollectTriangles(std::vector<Vec3>& outVerts, std::vector<int>& outTris) const {
  // Every vertex is copied, even unused ones, so the surviving indices stay valid without
  // renumbering.
  outVerts = vertices;
  outTris.clear();
  const int n = static_cast<int>(vertices.size());
  bool bad = triangles.size() % 3 != 0;
  // Leftover indices never form a triangle: 7 indices give two triangles and set the error flag.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      bad = true;
      continue;
    }
    outTris.insert(outTris.end(), {a, b, c});
  }
  if (bad) Log::Error("MeshCollider on \"" + owner().name + "\": triangle indices out of range or not in threes, skipped");
  // Boxes are expanded in a temporary collider, which leaves this one's lists and revision
  // untouched.
  MeshCollider scratch;
  for (const auto& box : boxes) {
    if (box.size() != 6) {
      Log::Error("MeshCollider on \"" + owner().name + "\": a box needs [cx, cy, cz, sx, sy, sz], skipped");
      continue;
    }
    scratch.AddBox({box[0], box[1], box[2]}, {box[3], box[4], box[5]});
  }
  // Box indices count from zero in the temporary, so they shift past the copied vertices: with 10
  // of those, box corner 3 becomes 13.
  int base = static_cast<int>(outVerts.size());
  outVerts.insert(outVerts.end(), scratch.vertices.begin(), scratch.vertices.end());
  for (int i : scratch.triangles) outTris.push_back(base + i);
}

}  // namespace peek
