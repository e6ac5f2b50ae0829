// Plain value types of the physics API: query options, hit and contact records, body constraint flags.
// Results are transient: copy what you need out of a hit before the next frame; store Ref<> across frames.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/FieldCodec.h"
#include "platform/math/Types.h"

namespace peek {

class Collider;
class Rigidbody;
class SceneObject;

// Whether a query reports trigger colliders.
//   UseGlobal: follow Physics::queriesHitTriggers() (true by default: triggers are hit, as game code that
//              checks `collider->isTrigger` on a cast result expects).
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// How AddForce interprets its vector.
enum class ForceMode {
  Force,           ///< newtons, spread over the next physics step (mass-dependent)
  Acceleration,    ///< m/s², spread over the next physics step (mass-independent)
  Impulse,         ///< N·s, applied at once (mass-dependent)
  VelocityChange,  ///< m/s, applied at once (mass-independent)
};
template <> struct EnumNames<ForceMode> {
  static constexpr const char* names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
};

// Locks of a rigid body, along and about the world axes. Bit values are the stored format.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) & 0x7Eu);
}
inline RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
inline RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(bits)) != 0;
}

// Content writes constraints as a list of flag names (["FreezePositionX", "FreezeRotation"]) or as the
// integer bit set.
template <>
struct FieldCodec<RigidbodyConstraints> {
  static const char* TypeName() { return "constraint flags"; }
  static bool Read(const nlohmann::json& j, RigidbodyConstraints& v, LoadContext& ctx);
  static nlohmann::json Write(RigidbodyConstraints v);
  static void Copy(RigidbodyConstraints s, RigidbodyConstraints& d, const CloneMap&) { d = s; }
};

// World-space axis-aligned box.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  ///< half sizes, metres
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
};

struct RaycastHit {
  Vec3 point{0.0f};       ///< world space
  Vec3 normal{0.0f};      ///< unit, world space, pointing out of the hit surface
  float distance = 0.0f;  ///< metres from the query origin (sphere casts: distance travelled by the centre)
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the body the collider belongs to, or nullptr
  SceneObject* object = nullptr;   ///< the body's object when there is a body, else the collider's object
  Transform* transform() const;    ///< object's transform, or nullptr
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};       ///< from the other object toward this one
  float separation = 0.0f;  ///< metres; negative when penetrating
};

// What a component learns on collision enter: everything is about the *other* side of the contact.
struct Collision {
  Ref<Collider> collider;      ///< the other collider
  Ref<Rigidbody> rigidbody;    ///< the other body, or none
  Ref<SceneObject> object;     ///< the other hit object (its body's object when it has a body)
  Vec3 relativeVelocity{0.0f};  ///< m/s, other's velocity minus ours
  std::vector<ContactPoint> contacts;
};

}  // namespace peek
