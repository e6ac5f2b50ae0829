// Character joints register with the physics service while enabled.
#include "platform/physics/CharacterJoint.h"

#include "platform/physics/PhysicsService.h"

namespace peek {

CharacterJoint::~CharacterJoint() {
  if (PhysicsService* s = PhysicsService::Instance()) s->RemoveJoint(*this);
}

void CharacterJoint::OnEnable() {
  if (PhysicsService* s = PhysicsService::Instance()) s->AddJoint(*this);
}

void CharacterJoint::OnDisable() {
  if (PhysicsService* s = PhysicsService::Instance()) s->RemoveJoint(*this);
}

}  // namespace peek
