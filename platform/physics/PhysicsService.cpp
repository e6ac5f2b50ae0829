// The physics service: backend records for colliders and bodies, keeping them in step with transforms,
// and the fixed step (settings, simulation, write-back of dynamic bodies, events).
#include "platform/physics/PhysicsService.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/bullet/BulletBackend.h"

namespace peek {

namespace {
PhysicsService* g_instance = nullptr;
// Room made ahead in a spare body record's collider lists (a ragdoll part has one or two).
constexpr std::size_t kCollidersPerBody = 8;

template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

btTransform MakeXf(const Vec3& p, const Quat& q) {
  btTransform xf;
  xf.setOrigin(ToBt(p));
  xf.setRotation(ToBt(q));
  return xf;
}
}  // namespace

PhysicsBackend::PhysicsBackend() {
  world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  world.setForceUpdateAllAabbs(false);
}

PhysicsService::PhysicsService() : backend_(std::make_unique<PhysicsBackend>()) {}

PhysicsService::~PhysicsService() {
  Clear();
  if (g_instance == this) g_instance = nullptr;
}

PhysicsService* PhysicsService::Instance() { return g_instance; }
void PhysicsService::SetInstance(PhysicsService* s) { g_instance = s; }

void PhysicsService::Clear() {
  PhysicsBackend& be = *backend_;
  for (auto& jp : be.joints) {
    DropConstraint(*jp);
    jp->owner->proxy_ = nullptr;
  }
  be.joints.clear();
  for (auto& bp : be.bodies) {
    if (bp->inWorld) be.world.removeRigidBody(bp->body.get());
    bp->owner->proxy_ = nullptr;
  }
  for (auto& p : be.colliders) {
    be.world.removeCollisionObject(&p->object);
    p->owner->proxy_ = nullptr;
  }
  be.bodies.clear();
  be.colliders.clear();
  be.watched.clear();
  be.triggerPairs.clear();
  be.contactPairs.clear();
  be.debugLines.clear();
  changed_.clear();
}

// --- colliders ---------------------------------------------------------------

void PhysicsService::AddCollider(Collider& c) {
  PhysicsBackend& be = *backend_;
  if (c.proxy_) return;
  std::unique_ptr<ColliderProxy> owned;
  if (!be.spareColliders.empty()) {
    owned = std::move(be.spareColliders.back());
    be.spareColliders.pop_back();
  } else {
    owned = std::make_unique<ColliderProxy>();
  }
  ColliderProxy& p = *owned;
  p.owner = &c;
  c.proxy_ = &p;
  if (c.creationOrder_ == 0) c.creationOrder_ = be.nextOrder++;
  p.object.setUserIndex(kTagCollider);
  p.object.setUserPointer(&p);
  Transform& t = c.transform();
  p.objPos = t.position();
  p.objRot = t.rotation();
  p.isTrigger = c.isTrigger;
  BuildShape(p, c.shape(), t.lossyScale());
  PlaceProxy(p);
  be.colliders.push_back(std::move(owned));
  p.body = FindBodyFor(c);
  InsertProxy(p);
  if (p.body) AttachCollider(p);
}

void PhysicsService::RemoveCollider(Collider& c) {
  PhysicsBackend& be = *backend_;
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  if (p->body) DetachCollider(*p);
  be.world.removeCollisionObject(&p->object);
  EraseValue(be.watched, p);
  c.proxy_ = nullptr;
  auto it = std::find_if(be.colliders.begin(), be.colliders.end(), [p](const auto& u) { return u.get() == p; });
  if (it == be.colliders.end()) return;
  // The record is kept, emptied, for the next collider switched on.
  std::unique_ptr<ColliderProxy> owned = std::move(*it);
  be.colliders.erase(it);
  std::destroy_at(owned.get());
  std::construct_at(owned.get());
  be.spareColliders.push_back(std::move(owned));
}

void PhysicsService::OnSceneLoaded(const nlohmann::json&) {
  // Everything a frame of play would otherwise grow on first use, sized for the scene's colliders: the
  // records of colliders in groups that activate later, the lists they join and the change list.
  PhysicsBackend& be = *backend_;
  std::size_t colliders = 0, waiting = 0, bodies = 0, waitingBodies = 0;
  World::Get().ForEachComponent<Collider>(
      [&](Collider& c) {
        ++colliders;
        waiting += c.proxy_ == nullptr;
      },
      true);
  World::Get().ForEachComponent<Rigidbody>(
      [&](Rigidbody& b) {
        ++bodies;
        waitingBodies += b.proxy_ == nullptr;
      },
      true);
  while (be.spareColliders.size() < waiting) be.spareColliders.push_back(std::make_unique<ColliderProxy>());
  while (be.spareBodies.size() < waitingBodies) {
    auto spare = std::make_unique<BodyProxy>();
    spare->colliders.reserve(kCollidersPerBody);
    spare->compoundChildren.reserve(kCollidersPerBody);
    be.spareBodies.push_back(std::move(spare));
  }
  std::size_t joints = 0, waitingJoints = 0;
  World::Get().ForEachComponent<CharacterJoint>(
      [&](CharacterJoint& j) {
        ++joints;
        waitingJoints += j.proxy_ == nullptr;
      },
      true);
  while (be.spareJoints.size() < waitingJoints) be.spareJoints.push_back(std::make_unique<JointProxy>());
  be.joints.reserve(be.joints.size() + waitingJoints);
  std::size_t triggers = 0;
  World::Get().ForEachComponent<Collider>([&triggers](Collider& c) { triggers += c.isTrigger; }, true);
  ReserveEventRoom(be, bodies, triggers);
  ReserveQueryRoom(colliders);
  be.bodies.reserve(bodies + bodies / 4);
  be.colliders.reserve(colliders + colliders / 4);
  be.watched.reserve(colliders + colliders / 4);
  const std::size_t objects = World::Get().ObjectCount();
  changed_.reserve(objects + objects / 4);
  Transform::ReserveChanged(objects + objects / 4);
}

// Solid colliders without a body are static objects the bodies collide with; triggers and colliders of bodies
// are in the broadphase for queries only.
void PhysicsService::InsertProxy(ColliderProxy& p) {
  PhysicsBackend& be = *backend_;
  if (p.object.getBroadphaseHandle()) be.world.removeCollisionObject(&p.object);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  int group = kGroupStatic, mask = kGroupBody;
  if (p.isTrigger || p.body) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    group = kGroupQueryOnly;
    mask = 0;
  }
  p.object.setCollisionFlags(flags);
  be.world.addCollisionObject(&p.object, group, mask);
}

void PhysicsService::AttachCollider(ColliderProxy& p) {
  BodyProxy& bp = *p.body;
  if (std::find(bp.colliders.begin(), bp.colliders.end(), &p) == bp.colliders.end()) bp.colliders.push_back(&p);
  if (!p.watched) {
    p.watched = true;
    backend_->watched.push_back(&p);
  }
  InsertProxy(p);
  RebuildCompound(bp);
}

void PhysicsService::DetachCollider(ColliderProxy& p) {
  BodyProxy* bp = p.body;
  p.body = nullptr;
  EraseValue(bp->colliders, &p);
  RebuildCompound(*bp);
}

BodyProxy* PhysicsService::FindBodyFor(Collider& c) const {
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (auto* rb = t->owner().GetComponent<Rigidbody>(); rb && rb->proxy_) return rb->proxy_;
  return nullptr;
}

// --- bodies ------------------------------------------------------------------

void PhysicsService::AddBody(Rigidbody& b) {
  PhysicsBackend& be = *backend_;
  if (b.proxy_) return;
  std::unique_ptr<BodyProxy> owned;
  if (!be.spareBodies.empty()) {
    owned = std::move(be.spareBodies.back());
    be.spareBodies.pop_back();
  } else {
    owned = std::make_unique<BodyProxy>();
  }
  BodyProxy& bp = *owned;
  bp.owner = &b;
  bp.order = be.nextOrder++;
  b.proxy_ = &bp;
  bp.pos = b.transform().position();
  bp.rot = b.transform().rotation();
  bp.placeholder = std::make_unique<btSphereShape>(0.05f);
  bp.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, bp.placeholder.get());
  info.m_startWorldTransform = MakeXf(bp.pos, bp.rot);
  bp.body = std::make_unique<btRigidBody>(info);
  bp.body->setUserIndex(kTagBody);
  bp.body->setUserPointer(&bp);
  be.bodies.push_back(std::move(owned));
  // Colliders below this body that were static or belonged to a body further up now belong to this one.
  b.owner().ForEachComponentInChildren<Collider>(
      [this, &bp](Collider& c) {
        ColliderProxy* p = c.proxy_;
        if (!p || FindBodyFor(c) != &bp) return;
        if (p->body) DetachCollider(*p);
        p->body = &bp;
        AttachCollider(*p);
      },
      true);
  RebuildCompound(bp);
  ApplySettings(bp);
  if (glm::dot(b.pendingVelocity_, b.pendingVelocity_) > 0.0f) b.SetVelocity(b.pendingVelocity_);
}

void PhysicsService::RemoveBody(Rigidbody& b, bool reattach) {
  PhysicsBackend& be = *backend_;
  BodyProxy* bp = b.proxy_;
  if (!bp) return;
  b.pendingVelocity_ = FromBt(bp->body->getLinearVelocity());
  // Constraints hold the body: they go before it does.
  for (auto& jp : be.joints)
    if (jp->a == bp || jp->b == bp) DropConstraint(*jp);
  if (bp->inWorld) be.world.removeRigidBody(bp->body.get());
  bp->inWorld = false;
  b.proxy_ = nullptr;  // FindBodyFor now skips this body
  std::vector<ColliderProxy*> orphans;
  orphans.swap(bp->colliders);
  for (ColliderProxy* p : orphans) {
    p->body = reattach ? FindBodyFor(*p->owner) : nullptr;
    if (p->body) AttachCollider(*p);
    else InsertProxy(*p);
  }
  orphans.clear();
  auto it = std::find_if(be.bodies.begin(), be.bodies.end(), [bp](const auto& u) { return u.get() == bp; });
  if (it == be.bodies.end()) return;
  // The record goes back to the spares with its lists' storage; the backend's objects go.
  std::unique_ptr<BodyProxy> owned = std::move(*it);
  be.bodies.erase(it);
  std::vector<ColliderProxy*> children = std::move(owned->compoundChildren);
  children.clear();
  std::destroy_at(owned.get());
  std::construct_at(owned.get());
  owned->colliders = std::move(orphans);
  owned->compoundChildren = std::move(children);
  be.spareBodies.push_back(std::move(owned));
}

// The compound holds the solid, convex colliders of the body in the body's frame.
void PhysicsService::RebuildCompound(BodyProxy& bp) {
  PhysicsBackend& be = *backend_;
  if (bp.inWorld) be.world.removeRigidBody(bp.body.get());
  bp.inWorld = false;
  auto compound = std::make_unique<btCompoundShape>();
  bp.compoundChildren.clear();
  btTransform toBody = MakeXf(bp.pos, bp.rot).inverse();
  for (ColliderProxy* p : bp.colliders) {
    if (p->isTrigger || p->desc.kind == ShapeKind::Mesh) continue;
    compound->addChildShape(toBody * p->object.getWorldTransform(), p->shape.get());
    bp.compoundChildren.push_back(p);
  }
  int flags = bp.body->getCollisionFlags();
  if (bp.compoundChildren.empty()) {
    bp.body->setCollisionShape(bp.placeholder.get());
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else {
    bp.body->setCollisionShape(compound.get());
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  bp.body->setCollisionFlags(flags);
  bp.compound = std::move(compound);
  bp.mass = -1.0f;  // inertia depends on the shape: re-apply mass
  ApplySettings(bp);
  if (!bp.inWorld && bp.owner->proxy_ == &bp) {
    be.world.addRigidBody(bp.body.get(), kGroupBody, kGroupStatic | kGroupBody);
    bp.inWorld = true;
  }
}

void PhysicsService::ApplyBodySettings(Rigidbody& b) {
  if (b.proxy_) ApplySettings(*b.proxy_);
}

void PhysicsService::ApplySettings(BodyProxy& bp) {
  Rigidbody& rb = *bp.owner;
  btRigidBody& body = *bp.body;
  if (!(rb.mass_ >= 1e-4f)) {
    Log::Error("Rigidbody on \"" + rb.owner().name + "\": mass must be > 0, using 0.0001");
    rb.mass_ = 1e-4f;
  }
  bool massChanged = bp.mass != rb.mass_ || bp.kinematic != rb.isKinematic_;
  if (massChanged) {
    bool wasInWorld = bp.inWorld;
    if (wasInWorld) backend_->world.removeRigidBody(&body);
    int flags = body.getCollisionFlags();
    if (rb.isKinematic_) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      body.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
      body.setMassProps(rb.mass_, inertia);
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0.0f);
    }
    body.updateInertiaTensor();
    bp.mass = rb.mass_;
    bp.kinematic = rb.isKinematic_;
    if (wasInWorld) backend_->world.addRigidBody(&body, kGroupBody, kGroupStatic | kGroupBody);
    bp.gravity = !rb.useGravity_;  // force the gravity block below: addRigidBody resets gravity
    bp.constraints = ~rb.constraints_;
  }
  if (bp.gravity != rb.useGravity_) {
    body.setFlags(rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity_ ? backend_->world.getGravity() : btVector3(0, 0, 0));
    bp.gravity = rb.useGravity_;
    body.activate(true);
  }
  if (bp.drag != rb.drag_ || bp.angularDrag != rb.angularDrag_) {
    // Bullet damps by (1 - d)^dt; d = 1 - e^-drag makes that e^(-drag * dt).
    body.setDamping(1.0f - std::exp(-std::max(rb.drag_, 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag_, 0.0f)));
    bp.drag = rb.drag_;
    bp.angularDrag = rb.angularDrag_;
  }
  if (bp.constraints != rb.constraints_) {
    using C = RigidbodyConstraints;
    C c = rb.constraints_;
    btVector3 lin(HasAny(c, C::FreezePositionX) ? 0.0f : 1.0f, HasAny(c, C::FreezePositionY) ? 0.0f : 1.0f,
                  HasAny(c, C::FreezePositionZ) ? 0.0f : 1.0f);
    btVector3 ang(HasAny(c, C::FreezeRotationX) ? 0.0f : 1.0f, HasAny(c, C::FreezeRotationY) ? 0.0f : 1.0f,
                  HasAny(c, C::FreezeRotationZ) ? 0.0f : 1.0f);
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    // Velocity on a locked axis is dropped now, so that releasing the lock later cannot fling the body.
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
    bp.constraints = c;
    body.activate(true);
  }
}

// --- joints ------------------------------------------------------------------

void PhysicsService::AddJoint(CharacterJoint& j) {
  if (j.proxy_) return;
  std::unique_ptr<JointProxy> owned;
  if (!backend_->spareJoints.empty()) {
    owned = std::move(backend_->spareJoints.back());
    backend_->spareJoints.pop_back();
  } else {
    owned = std::make_unique<JointProxy>();
  }
  owned->owner = &j;
  j.proxy_ = owned.get();
  backend_->joints.push_back(std::move(owned));
}

void PhysicsService::RemoveJoint(CharacterJoint& j) {
  JointProxy* jp = j.proxy_;
  if (!jp) return;
  DropConstraint(*jp);
  j.proxy_ = nullptr;
  auto& joints = backend_->joints;
  joints.erase(std::remove_if(joints.begin(), joints.end(), [jp](const auto& u) { return u.get() == jp; }), joints.end());
}

void PhysicsService::DropConstraint(JointProxy& jp) {
  if (jp.constraint) backend_->world.removeConstraint(jp.constraint.get());
  jp.constraint.reset();
  jp.a = jp.b = nullptr;
}

void PhysicsService::SyncJoints() {
  for (auto& owned : backend_->joints) {
    JointProxy& jp = *owned;
    CharacterJoint& j = *jp.owner;
    Rigidbody* own = j.GetComponent<Rigidbody>();
    Rigidbody* other = j.connectedBody.Get();
    BodyProxy* a = own ? own->proxy_ : nullptr;
    BodyProxy* b = other ? other->proxy_ : nullptr;
    if (jp.constraint && a == jp.a && b == jp.b && a->kinematic == jp.aKinematic && b->kinematic == jp.bKinematic)
      continue;
    DropConstraint(jp);
    if (!a || !b || a == b || (a->kinematic && b->kinematic)) continue;
    // The constraint's twist axis is its frame's x: turn x onto the bone's length (the object's local up).
    const Quat frameRot = j.transform().rotation() * AngleAxis(90.0f, Vec3{0.0f, 0.0f, 1.0f});
    btTransform world = MakeXf(j.transform().position(), frameRot);
    btTransform inA = a->body->getWorldTransform().inverse() * world;
    btTransform inB = b->body->getWorldTransform().inverse() * world;
    jp.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, inA, inB);
    const float swing = Clamp(j.swingLimit, 0.0f, 180.0f) * kDegToRad;
    jp.constraint->setLimit(swing, swing, Clamp(j.twistLimit, 0.0f, 180.0f) * kDegToRad);
    backend_->world.addConstraint(jp.constraint.get(), true);  // linked bones do not collide with each other
    jp.a = a;
    jp.b = b;
    jp.aKinematic = a->kinematic;
    jp.bKinematic = b->kinematic;
  }
}

// --- sync --------------------------------------------------------------------

void PhysicsService::SyncBodyPose(BodyProxy& bp) {
  Transform& t = bp.owner->transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  if (p == bp.pos && q == bp.rot) return;
  bp.pos = p;
  bp.rot = q;
  btTransform xf = MakeXf(p, q);
  bp.body->setWorldTransform(xf);
  if (!bp.kinematic) bp.body->setInterpolationWorldTransform(xf);
  bp.body->activate(true);
  if (bp.inWorld) backend_->world.updateSingleAabb(bp.body.get());
}

// Returns whether the collider moved.
bool PhysicsService::SyncCollider(ColliderProxy& p) {
  Collider& c = *p.owner;
  Transform& t = c.transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Vec3 scale = t.lossyScale();
  ShapeDesc desc = c.shape();
  bool reshape = desc != p.desc || scale != p.scale;
  if (desc.kind == ShapeKind::Mesh && static_cast<MeshCollider&>(c).revision() != p.meshRevision) reshape = true;
  bool retype = c.isTrigger != p.isTrigger;
  bool moved = pos != p.objPos || rot != p.objRot;
  if (!reshape && !retype && !moved) return false;
  p.objPos = pos;
  p.objRot = rot;
  p.isTrigger = c.isTrigger;
  if (reshape) BuildShape(p, desc, scale);
  PlaceProxy(p);
  if (reshape || retype) InsertProxy(p);
  else backend_->world.updateSingleAabb(&p.object);
  if (p.body && (reshape || retype)) RebuildCompound(*p.body);
  return moved;
}

void PhysicsService::SyncWatched() {
  PhysicsBackend& be = *backend_;
  for (auto& bp : be.bodies) SyncBodyPose(*bp);
  for (std::size_t i = 0; i < be.watched.size(); ++i) SyncCollider(*be.watched[i]);
}

void PhysicsService::SyncAll() {
  Transform::TakeChanged(changed_);  // everything is looked at below
  changed_.clear();
  PhysicsBackend& be = *backend_;
  for (auto& bp : be.bodies) SyncBodyPose(*bp);
  for (std::size_t i = 0; i < be.colliders.size(); ++i) {
    ColliderProxy& p = *be.colliders[i];
    if (SyncCollider(p)) Watch(p);
  }
}

void PhysicsService::Watch(ColliderProxy& p) {
  if (p.watched) return;
  p.watched = true;  // it moves: check it before every query from now on
  backend_->watched.push_back(&p);
}

void PhysicsService::SyncSubtree(SceneObject& o, std::uint64_t pass) {
  // Each transform once per pass: an animated skeleton lists every bone it moved, and each bone's subtree
  // would otherwise be walked again for every moved bone above it.
  if (!o.transform().FirstVisit(pass)) return;
  for (const auto& c : o.components()) {
    if (auto* col = ComponentCast<Collider>(c.get()); col && col->proxy_) {
      if (SyncCollider(*col->proxy_)) Watch(*col->proxy_);
    } else if (auto* body = ComponentCast<Rigidbody>(c.get()); body && body->proxy_) {
      SyncBodyPose(*body->proxy_);
    }
  }
  for (Transform* child : o.transform().children()) SyncSubtree(child->owner(), pass);
}

void PhysicsService::SyncForQuery() {
  // Only what moved since the last sync is looked at: every transform change is listed (a moved parent
  // stands for its subtree), so a query costs a walk of what moved, not of every collider or body that
  // ever moved. With a thousand moving characters each asking a few queries a frame, re-checking all of
  // them before every query made the frame quadratic in their number.
  Transform::TakeChanged(changed_);
  const std::uint64_t pass = Transform::NewWalkPass();
  for (const auto& ref : changed_)
    if (SceneObject* o = ref.Get()) SyncSubtree(*o, pass);
  changed_.clear();
}

void PhysicsService::SyncPhase() {
  SyncForQuery();
  SyncWatched();  // shape edits on colliders that move, once a phase rather than before every query
}

// --- step --------------------------------------------------------------------

void PhysicsService::WriteBackBodies() {
  for (auto& bp : backend_->bodies) {
    if (bp->kinematic || !bp->inWorld) continue;
    const btTransform& xf = bp->body->getWorldTransform();
    Transform& t = bp->owner->transform();
    t.SetPositionAndRotation(FromBt(xf.getOrigin()), FromBt(xf.getRotation()));
    bp->pos = t.position();
    bp->rot = t.rotation();
    for (ColliderProxy* p : bp->colliders) SyncCollider(*p);
  }
}

void PhysicsService::OnPhysicsStep(float stepSeconds) {
  PhysicsBackend& be = *backend_;
  for (std::size_t i = 0; i < be.bodies.size(); ++i) ApplySettings(*be.bodies[i]);
  SyncAll();
  SyncJoints();
  be.world.stepSimulation(stepSeconds, 0);
  WriteBackBodies();
  DeliverTriggerEvents(be);
  DeliverCollisionEvents(be);
}

void PhysicsService::OnEndFrame() {
  auto& lines = backend_->debugLines;
  float now = Time::time();
  lines.erase(std::remove_if(lines.begin(), lines.end(), [now](const Physics::DebugLine& l) { return l.expiresAt <= now; }),
              lines.end());
}

}  // namespace peek
