// The base of everything that takes damage through messages: the `dead` flag, the virtual TakeDamage
// that subclasses implement, and the "HitCallback" receiver that forwards a hit record to it. A shot
// that only knows the collider it struck sends "HitCallback" upward from that collider's object.
#pragma once

#include "health/DamageInfo.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

class HealthManager : public peek::Component {
public:
  using DamageInfo = ::DamageInfo;

  bool dead = false;  ///< set by the subclass when its owner dies; never cleared

  // One hit. The base does nothing, so a plain HealthManager only carries `dead`.
  virtual void TakeDamage(peek::Vec3 location, peek::Vec3 direction, float damage, peek::Collider* bodyPart,
                          peek::SceneObject* origin) {}

  // Receiver of the "HitCallback" message: the most derived TakeDamage gets the record's values unchanged.
  void HitCallback(const DamageInfo& damageInfo);

  // Sends "HitCallback" upward from the hit collider's object; scenery without a receiver ignores it.
  // Returns the number of receivers.
  static int SendHit(peek::SceneObject& hitObject, const DamageInfo& damageInfo);

  static void Describe(peek::TypeBuilder<HealthManager>& t) {
    t.Field("dead", &HealthManager::dead).Method("HitCallback", &HealthManager::HitCallback);
  }
};
