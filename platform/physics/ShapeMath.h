// Exact ray, swept-sphere and overlap tests against primitive shapes in their own frame (centred at the
// origin, axis-aligned). The backend's broadphase culls; these give hit points to float precision.
// Rays and sweeps that start inside or touching a shape report no hit (a query never hits what it starts in).
#pragma once

#include <optional>

#include "platform/math/Types.h"

namespace peek::shape_math {

struct LocalHit {
  float t = 0.0f;  ///< distance along the unit direction
  Vec3 normal{0.0f};
};

// `dir` is unit length in every function; `maxT` bounds t.
std::optional<LocalHit> RayBox(const Vec3& o, const Vec3& dir, const Vec3& half, float maxT);
std::optional<LocalHit> RaySphere(const Vec3& o, const Vec3& dir, const Vec3& c, float r, float maxT);
// Capsule around segment a-b.
std::optional<LocalHit> RayCapsule(const Vec3& o, const Vec3& dir, const Vec3& a, const Vec3& b, float r,
                                   float maxT);
// Box inflated by r with rounded edges: a sphere of radius r swept against a box.
std::optional<LocalHit> RayRoundedBox(const Vec3& o, const Vec3& dir, const Vec3& half, float r, float maxT);
// Two-sided triangle; with r > 0, a sphere of radius r swept against it.
std::optional<LocalHit> RayTriangle(const Vec3& o, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c,
                                    float r, float maxT);

Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);
Vec3 ClosestPointOnBox(const Vec3& p, const Vec3& half);

}  // namespace peek::shape_math
