// The physics backend over Bullet: backend records of colliders and bodies, and the world that owns them.
// Only files under platform/physics include this header.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/math/Types.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace peek {

struct BodyProxy;

// Broadphase groups. Queries and trigger tests ignore these filters (they filter by layer themselves);
// the groups only decide which pairs the simulation considers.
enum : int {
  kGroupStatic = 1 << 0,     // collider without a body, solid
  kGroupQueryOnly = 1 << 1,  // collider of a body (the body's compound collides for it), or a trigger
  kGroupBody = 1 << 2,       // a body's compound
};

// Tags in btCollisionObject::getUserIndex(), telling collider records from body records.
enum : int { kTagCollider = 1, kTagBody = 2 };

struct ColliderProxy {
  Collider* owner = nullptr;
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  std::vector<Vec3> meshVerts;  // local frame, scaled
  std::vector<int> meshTris;
  BodyProxy* body = nullptr;
  ShapeDesc desc;                 // as last built, unscaled
  std::uint32_t meshRevision = 0;
  Vec3 scale{1.0f};               // object's lossy scale when built
  Vec3 objPos{0.0f};              // object's world pose when last synced
  Quat objRot{1.0f, 0.0f, 0.0f, 0.0f};
  // Scaled shape in the collider's frame (world pose = worldPos, objRot).
  Vec3 worldPos{0.0f};
  Vec3 half{0.5f};        // box
  float radius = 0.5f;    // sphere, capsule
  Vec3 segA{0.0f}, segB{0.0f};  // capsule segment, collider frame
  bool watched = false;
  bool isTrigger = false;
};

struct BodyProxy {
  Rigidbody* owner = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // shape of a body with no solid collider
  std::vector<ColliderProxy*> colliders;       // every collider attached (solid and trigger)
  std::vector<ColliderProxy*> compoundChildren;  // compound child index -> collider
  Vec3 pos{0.0f};
  Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t order = 0;  // shares the collider creation-order counter
  // Settings as the backend has them.
  float mass = -1.0f;
  bool kinematic = false;
  bool gravity = true;
  float drag = -1.0f, angularDrag = -1.0f;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  bool inWorld = false;
};

// A joint's constraint exists while one of its two bodies is simulated; it is rebuilt at the bodies' current pose
// whenever either changes or goes from kinematic to simulated (so a ragdoll starts from the pose it died in).
struct JointProxy {
  CharacterJoint* owner = nullptr;
  BodyProxy* a = nullptr;  // the body on the joint's object
  BodyProxy* b = nullptr;  // the connected body
  bool aKinematic = false, bKinematic = false;
  std::unique_ptr<btConeTwistConstraint> constraint;
};

struct PairKey {
  std::uint64_t a = 0, b = 0;  // creation orders, a < b
  auto operator<=>(const PairKey&) const = default;
};

struct TriggerPair {
  PairKey key;
  Ref<Collider> a, b;
};

// A contact pair of the last step, by the two sides' ids (smaller first).
using ContactKey = std::pair<std::uint64_t, std::uint64_t>;

struct TouchingManifold {
  ContactKey key;
  int manifold = 0;
};

// Buffers of the event gathering, kept between steps so that a step allocates nothing once they have grown
// to the scene's number of overlaps and contacts.
struct EventBuffers {
  std::vector<ColliderProxy*> others;
  std::vector<TriggerPair> triggersNow;
  std::vector<ContactKey> contactsNow;
  std::vector<TouchingManifold> touching;
};

struct PhysicsBackend {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  // Records made at scene load for the colliders of objects not yet active, and records of colliders
  // switched off since: a group of the level that activates in play takes them instead of allocating.
  std::vector<std::unique_ptr<ColliderProxy>> spareColliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<std::unique_ptr<BodyProxy>> spareBodies;  // as spareColliders, for bodies
  std::vector<std::unique_ptr<JointProxy>> spareJoints;  // fresh records made at scene load, for joints switched on in play
  std::vector<ColliderProxy*> watched;
  std::vector<std::unique_ptr<JointProxy>> joints;
  std::uint64_t nextOrder = 1;
  bool queriesHitTriggers = true;

  std::vector<TriggerPair> triggerPairs;  // overlapping after the last step, sorted by key
  std::vector<ContactKey> contactPairs;   // touching after the last step, sorted
  EventBuffers eventBuffers;

  std::vector<Physics::DebugLine> debugLines;

  PhysicsBackend();
};

// Helpers shared by the backend files.
inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline ColliderProxy* ColliderOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kTagCollider ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}
inline BodyProxy* BodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kTagBody ? static_cast<BodyProxy*>(o->getUserPointer()) : nullptr;
}
// Whether a query with this mask and trigger rule may see the collider.
bool QueryAccepts(const PhysicsBackend& be, const ColliderProxy& p, LayerMask mask, QueryTriggers triggers);
SceneObject& HitObjectOf(const ColliderProxy& p);

// Event gathering and delivery after a step (PhysicsEvents.cpp).
void DeliverTriggerEvents(PhysicsBackend& be);
void DeliverCollisionEvents(PhysicsBackend& be);
// Room in the event and pair buffers for a scene of `bodies` bodies and `triggers` triggers, made at load so
// the first contacts of play grow nothing (PhysicsEvents.cpp).
void ReserveEventRoom(PhysicsBackend& be, std::size_t bodies, std::size_t triggers);
// Room in the queries' kept result buffers for `colliders` colliders (PhysicsQueries.cpp).
void ReserveQueryRoom(std::size_t colliders);

// Shape building (BulletShapes.cpp).
void BuildShape(ColliderProxy& p, const ShapeDesc& d, const Vec3& scale);
// Recomputes worldPos and the Bullet pose from objPos/objRot.
void PlaceProxy(ColliderProxy& p);

}  // namespace peek
