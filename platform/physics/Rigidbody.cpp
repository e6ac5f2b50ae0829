// Rigid body front end: settings and motion calls forwarded to the body's backend record.
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsService.h"
#include "platform/physics/bullet/BulletBackend.h"

namespace peek {

namespace {
// Keeps a body's settings in its own fields and turns motion calls into operations on the Bullet
// body behind proxy_. A settings setter stores its value first and then asks the service to push
// it, so without a running service the value simply stays in the field. Forces and velocities go
// straight to the proxy and are ignored for kinematic bodies. LockMask gives 0 for a locked
// position axis and 1 for a free one, and SetVelocity multiplies by it.
btVector3 LockMask(RigidbodyConstraints c) {
  using C = RigidbodyConstraints;
  return {HasAny(c, C::FreezePositionX) ? 0.0f : 1.0f, HasAny(c, C::FreezePositionY) ? 0.0f : 1.0f,
          HasAny(c, C::FreezePositionZ) ? 0.0f : 1.0f};
}
void Apply(Rigidbody& rb) {
  if (PhysicsService* s = PhysicsService::Instance()) s->ApplyBodySettings(rb);
}
}  // namespace

Rigidbody::~Rigidbody() {
  // A body without a backend record has nothing to remove, and the service may already be gone at
  // shutdown.
  if (proxy_)
    if (PhysicsService* s = PhysicsService::Instance()) s->RemoveBody(*this, false);
}

void Rigidbody::OnEnable() {
  if (PhysicsService* s = PhysicsService::Instance()) s->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsService* s = PhysicsService::Instance()) s->RemoveBody(*this);
}

void Rigidbody::SetMass(float kg) {
  mass_ = kg;
  Apply(*this);
}
void Rigidbody::SetIsKinematic(bool on) {
  isKinematic_ = on;
  Apply(*this);
}
void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  Apply(*this);
}
void Rigidbody::SetDrag(float perSecond) {
  drag_ = perSecond;
  Apply(*this);
}
void Rigidbody::SetAngularDrag(float perSecond) {
  angularDrag_ = perSecond;
  Apply(*this);
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  Apply(*this);
}

Vec3 Rigidbody::velocity() const {
  return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!proxy_) {
    // Kept until there is a backend body; meanwhile velocity() returns this value, unmasked by the
    // locks.
    pendingVelocity_ = v;
    return;
  }
  if (proxy_->kinematic) return;
  // With FreezePositionY set, (3, 5, 0) becomes (3, 0, 0), so no speed builds up along a locked
  // axis.
  proxy_->body->setLinearVelocity(ToBt(v) * LockMask(constraints_));
  // Bullet does not integrate a sleeping body, so without waking it the new velocity would not
  // move it.
  proxy_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : Vec3(0.0f); }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!proxy_ || proxy_->kinematic) return;
  // The factor is read from the Bullet body, not from constraints_, so it reflects the settings
  // last given to the backend.
  proxy_->body->setAngularVelocity(ToBt(w) * proxy_->body->getAngularFactor());
  proxy_->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!proxy_ || proxy_->kinematic) return;
  btRigidBody& b = *proxy_->body;
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
    // Bullet divides a force by the mass, so multiplying by mass_ first cancels it: 10 m/s² on 2
    // kg is applied as 20 N.
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(force * mass_)); break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!proxy_ || proxy_->kinematic) return;
  btRigidBody& b = *proxy_->body;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: b.applyTorque(ToBt(torque)); break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: b.applyTorqueImpulse(ToBt(torque)); break;
  }
  b.activate(true);
}

void Rigidbody::MovePosition(const Vec3& p) {
  transform().SetPosition(p);
  // Hands the new pose over at once rather than at the next sync point.
  if (PhysicsService* s = PhysicsService::Instance()) s->SyncWatched();
}

void Rigidbody::MoveRotation(const Quat& q) {
  transform().SetRotation(q);
  if (PhysicsService* s = PhysicsService::Instance()) s->SyncWatched();
}

// A body with no backend record counts as not sleeping.
bool Rigidbody::IsSleeping() const { return proxy_ && !proxy_->body->isActive(); }

void Rigidbody::WakeUp() {
  if (proxy_) proxy_->body->activate(true);
}

}  // namespace peek
