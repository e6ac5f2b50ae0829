// Rigid bodies: a simulated (dynamic) or code-driven (kinematic) body made of the colliders on its object
// and its children. Thin front end over the physics service.
//
// Settings may be changed at run time through the setters (applied at once) or by writing the fields by
// name (content, scripts): the service compares them with what the backend has before every physics step.
// Locks (constraints) act along and about the world axes; adding or removing one never moves the body, and
// velocity along a newly locked axis is dropped so nothing is released later. The body's origin is its
// object's origin (the centre of mass is not shifted toward off-centre colliders).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"
#include "platform/physics/PhysicsTypes.h"

namespace peek {

struct BodyProxy;  // backend record, owned by the physics service

class Rigidbody : public Component {
public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);  ///< kg, > 0 (smaller values are clamped to 1e-4 with an error line)
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  float drag() const { return drag_; }
  void SetDrag(float perSecond);         ///< 1/s, >= 0; 0 = none
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);  ///< 1/s, >= 0
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  Vec3 velocity() const;  ///< m/s, world
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  ///< radians/s, world
  void SetAngularVelocity(const Vec3& w);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Teleports the body and its object (no sweep).
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("constraints", &Rigidbody::constraints_)
        .Method("WakeUp", &Rigidbody::WakeUp);
  }

private:
  friend class PhysicsService;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 pendingVelocity_{0.0f};  // velocity set before the body reached the backend
  BodyProxy* proxy_ = nullptr;
};

}  // namespace peek
