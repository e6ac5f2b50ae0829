// Character joints: a ball-and-socket link with a swing cone and a twist range between the rigid body on this
// object and a connected body, the way a ragdoll's limbs hang from each other. Thin front end over the
// physics service, which builds the backend constraint once both bodies are in the simulation.
// The pivot is this object's origin; the swing cone is about this object's local up axis (the bone's length),
// measured from the pose the two bodies had when the joint was made.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"
#include "platform/physics/Rigidbody.h"

namespace peek {

struct JointProxy;  // backend record, owned by the physics service

class CharacterJoint : public Component {
public:
  ~CharacterJoint() override;

  Ref<Rigidbody> connectedBody;  ///< the body this one hangs from; none: the joint does nothing
  float swingLimit = 45.0f;      ///< degrees, 0..180: how far the bone may swing away from its rest direction
  float twistLimit = 20.0f;      ///< degrees, 0..180: how far it may turn about its own length

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<CharacterJoint>& t) {
    t.Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("swingLimit", &CharacterJoint::swingLimit).Range(0, 180)
        .Field("twistLimit", &CharacterJoint::twistLimit).Range(0, 180);
  }

private:
  friend class PhysicsService;
  JointProxy* proxy_ = nullptr;
};

}  // namespace peek
