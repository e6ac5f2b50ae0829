// Rotations with the engine's conventions.
// A yaw of t degrees turns forward (0,0,1) to (sin t, 0, cos t); a positive pitch looks down.
// Euler angles are applied Z first, then X, then Y; read-back angles are in [0, 360).
#pragma once

#include "platform/math/Types.h"

namespace peek {

Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles (degrees, each in [0, 360)) that Euler() turns back into q.
Vec3 EulerAngles(const Quat& q);

Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is along `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; a forward parallel to up picks a stable perpendicular.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Rotation taking direction `from` onto direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);

// Spherical interpolation along the shortest arc; t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);
// Rotates from toward to by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Angle in degrees between two rotations; rotations whose |dot| exceeds 0.999999 count as equal (0).
float AngleBetween(const Quat& a, const Quat& b);
float Dot(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);

inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

}  // namespace peek
