// The record of one hit delivered by the "HitCallback" message: where it landed, which way the shot
// travelled, how much health it removes, the collider it struck and who fired it.
#pragma once

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Types.h"
#include "platform/physics/Collider.h"

struct DamageInfo {
  peek::Vec3 location{0.0f};   ///< world position of the hit point
  peek::Vec3 direction{0.0f};  ///< direction the shot travelled (unit length from every sender)
  float damage = 0.0f;         ///< health points to remove
  peek::Ref<peek::Collider> bodyPart;   ///< the collider that was hit; may be none
  peek::Ref<peek::SceneObject> origin;  ///< who fired; none when the player's own weapon fired

  DamageInfo() = default;
  DamageInfo(const peek::Vec3& location, const peek::Vec3& direction, float damage, peek::Collider* bodyPart,
             peek::SceneObject* origin)
      : location(location), direction(direction), damage(damage), bodyPart(bodyPart), origin(origin) {}
};

// Scripts and content write a hit record as {"location": [x, y, z], "direction": [x, y, z], "damage": 40,
// "bodyPart": "Enemy/Body" or null, "origin": "Player" or null}; keys left out keep their defaults.
template <>
struct peek::FieldCodec<DamageInfo> {
  static const char* TypeName() { return "DamageInfo"; }
  static bool Read(const nlohmann::json& j, DamageInfo& v, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected a hit record {location, direction, damage, bodyPart, origin}, got " +
                                        JsonKindName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      LoadContext::Scope scope(ctx, it.key());
      bool ok = true;
      if (it.key() == "location") ok = FieldCodec<Vec3>::Read(*it, v.location, ctx);
      else if (it.key() == "direction") ok = FieldCodec<Vec3>::Read(*it, v.direction, ctx);
      else if (it.key() == "damage") ok = FieldCodec<float>::Read(*it, v.damage, ctx);
      else if (it.key() == "bodyPart") ok = FieldCodec<Ref<Collider>>::Read(*it, v.bodyPart, ctx);
      else if (it.key() == "origin") ok = FieldCodec<Ref<SceneObject>>::Read(*it, v.origin, ctx);
      else ok = ctx.Fail("a hit record has no \"" + it.key() + "\"");
      if (!ok) return false;
    }
    return true;
  }
  static nlohmann::json Write(const DamageInfo& v) {
    return {{"location", FieldCodec<Vec3>::Write(v.location)},
            {"direction", FieldCodec<Vec3>::Write(v.direction)},
            {"damage", v.damage},
            {"bodyPart", FieldCodec<Ref<Collider>>::Write(v.bodyPart)},
            {"origin", FieldCodec<Ref<SceneObject>>::Write(v.origin)}};
  }
  static void Copy(const DamageInfo& s, DamageInfo& d, const CloneMap& map) {
    d.location = s.location;
    d.direction = s.direction;
    d.damage = s.damage;
    FieldCodec<Ref<Collider>>::Copy(s.bodyPart, d.bodyPart, map);
    FieldCodec<Ref<SceneObject>>::Copy(s.origin, d.origin, map);
  }
};
