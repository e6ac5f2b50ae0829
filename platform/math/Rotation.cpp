// Rotation construction, decomposition and interpolation.
#include "platform/math/Rotation.h"

#include <cmath>

#include "platform/math/Scalar.h"

namespace peek {

// Builds rotations from angles, axes and directions, reads them back as Euler angles and blends
// between them. Angles are degrees at the interface and radians inside. Comparing and blending
// rest on the quaternion dot product, which for unit inputs is the cosine of half the angle
// between two rotations. RotateTowards measures that angle and hands a fraction of it to
// SlerpUnclamped, which Slerp also uses after clamping t.
Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (n == kZero3) return kIdentity;
  return glm::angleAxis(degrees * kDegToRad, n);
}

Quat Euler(float x, float y, float z) {
  // Applied to a vector: Z first, then X, then Y.
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Vec3 EulerAngles(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
  // For this Euler order the element at row 1, column 2 is -sin x. Rounding can push it just past
  // 1, where asin would give NaN.
  float sinX = Clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.9999995f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // looking straight up or down: fold the roll into the yaw
    // At the poles yaw and roll turn about the same axis, so only their combination can be
    // recovered: Euler(90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {WrapAngle360(x * kRadToDeg), WrapAngle360(y * kRadToDeg), WrapAngle360(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (f == kZero3) return kIdentity;
  Vec3 r = glm::cross(up, f);
  // Also catches a zero up, whose cross product has no direction to normalise.
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: any perpendicular right axis will do, pick a stable one.
    r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  if (a == kZero3 || b == kZero3) return kIdentity;
  float d = glm::dot(a, b);
  if (d > 0.999999f) return kIdentity;
  // Opposite directions make the cross product vanish, so this takes a half turn about an axis
  // perpendicular to a, using kUp when a lies along kRight.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(kRight, a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kUp, a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  Vec3 c = glm::cross(a, b);
  // Normalising (1 + cos, cross) halves the angle without trigonometry: for a right angle, w = 1
  // and |c| = 1 become 0.707 each, the cosine and sine of 45 degrees.
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

float Dot(const Quat& a, const Quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat end = b;
  float cosTheta = Dot(a, b);
  // b and -b are the same rotation, but only the one with a non-negative dot lies on the short way
  // round.
  if (cosTheta < 0.0f) {  // take the shorter arc
    end = -b;
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations are blended linearly, since the division by sin(theta) below would lose
  // precision or hit zero.
  if (cosTheta > 0.9995f) return glm::normalize(Quat(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t,
                                                    a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t));
  float theta = std::acos(cosTheta);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return glm::normalize(Quat(wa * a.w + wb * end.w, wa * a.x + wb * end.x, wa * a.y + wb * end.y,
                             wa * a.z + wb * end.z));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat end = Dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(Quat(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
                             a.z + (end.z - a.z) * t));
}

float AngleBetween(const Quat& a, const Quat& b) {
  float d = std::fabs(Dot(a, b));
  // The cutoff corresponds to about 0.16 degrees.
  if (d > 0.999999f) return 0.0f;
  return std::acos(std::min(d, 1.0f)) * 2.0f * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = AngleBetween(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 stops at the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }
Quat Normalize(const Quat& q) { return glm::normalize(q); }

}  // namespace peek
