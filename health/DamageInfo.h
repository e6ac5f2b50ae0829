// The record of one hit delivered by the "HitCallback" message: where it landed, which way the shot
// travelled, how much health it removes, the collider it struck and who fired it.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/math/Types.h"
#include "platform/physics/Collider.h"

struct DamageInfo {
  peek::Vec3 location{0.0f};   ///< world position of the hit point
  peek::Vec3 direction{0.0f};  ///< direction the shot travelled (unit length from every sender)
  float damage = 0.0f;         ///< health points to remove
  peek::Ref<peek::Collider> bodyPart;   ///< the collider that was hit; may be none
  peek::Ref<peek::SceneObject> origin;  ///< who fired; none when the player's own weapon fired

  DamageInfo(const peek::Vec3& location, const peek::Vec3& direction, float damage, peek::Collider* bodyPart,
             peek::SceneObject* origin)
      : location(location), direction(direction), damage(damage), bodyPart(bodyPart), origin(origin) {}
};
