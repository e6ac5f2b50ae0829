// Physics queries over every enabled collider of the running world, plus the debug-line buffer.
//
// Rules shared by all queries:
// - `mask` selects layers by bit (1 << obj.layer); kDefaultRaycastLayers skips "Ignore Raycast".
// - Triggers: QueryTriggers::UseGlobal follows queriesHitTriggers(), true unless changed.
// - A ray or sphere that starts inside a collider does not hit that collider; `direction` need not be unit
//   length (a zero direction hits nothing); maxDistance < 0 hits nothing; infinity is allowed.
// - Hits on a collider that belongs to a rigid body report that body and the body's object.
// - Freshness: before every query, the colliders and bodies under each transform changed since the last
//   sync are re-synced, so queries see moves made earlier in the same frame at a cost that follows what
//   moved. Shape edits (size, radius, centre) are seen once per frame phase (before physics, before the
//   update hooks, before animation) for colliders that have moved before, and at every physics step for all;
//   code that edits a shape and queries in the same hook can call SyncTransforms() to be exact.
// - Ordering of *All results: by distance, then by collider creation order (stable from run to run).
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/math/Types.h"
#include "platform/physics/PhysicsTypes.h"

namespace peek::Physics {

std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  LayerMask mask = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   LayerMask mask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::UseGlobal);
// Sweeps a sphere of `radius` from origin along direction. point = contact point on the hit surface,
// distance = how far the centre travelled.
std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     LayerMask mask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
// The same into `out` (cleared first): a caller that keeps its vector between frames allocates nothing.
void SphereCastAll(std::vector<RaycastHit>& out, const Vec3& origin, float radius, const Vec3& direction,
                   float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kDefaultRaycastLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
// Colliders touching or inside the sphere, in collider creation order.
std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
// The same into `out` (cleared first), for callers that keep their vector.
void OverlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius, LayerMask mask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
bool CheckSphere(const Vec3& center, float radius, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
// Brings every collider's backend pose up to date with its transform now.
void SyncTransforms();

bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);
Vec3 gravity();
void SetGravity(const Vec3& g);  ///< m/s², default (0, -9.81, 0)

// Debug lines for a debug view. Recording never affects play; the buffer keeps the newest kMaxDebugLines.
struct DebugLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color;
  float expiresAt = 0.0f;  ///< game time; dropped at the end of the first frame that reaches it
};
inline constexpr std::size_t kMaxDebugLines = 1024;
void DrawLine(const Vec3& from, const Vec3& to, const Color& color = {}, float durationSeconds = 0.0f);
void DrawRay(const Vec3& from, const Vec3& direction, const Color& color = {}, float durationSeconds = 0.0f);
const std::vector<DebugLine>& DebugLines();
void ClearDebugLines();

}  // namespace peek::Physics
