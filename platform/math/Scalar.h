// Scalar helpers with the engine's semantics: clamping, interpolation, stepping and angle wrapping.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Types.h"

namespace peek {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;
inline constexpr float kEpsilon = 1e-5f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// Interpolation factors are clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// Steps current toward target by at most maxDelta, never overshooting.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// Wraps an angle in degrees into [0, 360).
inline float WrapAngle360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}
// Wraps an angle in degrees into (-180, 180].
inline float WrapAngle180(float a) {
  float r = WrapAngle360(a);
  return r > 180.0f ? r - 360.0f : r;
}
// Interpolates between two angles along the shortest way.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring toward target; velocity is carried between calls. smoothTime in seconds (> 0).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

inline float Magnitude(const Vec3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
// Unit vector, or zero for a vector shorter than 1e-5.
inline Vec3 Normalized(const Vec3& v) {
  float m = glm::length(v);
  return m > kEpsilon ? v / m : kZero3;
}
inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-15f) return v;
  return v - normal * (glm::dot(v, normal) / sq);
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }

// Unsigned angle between two vectors in degrees, 0 when either is shorter than sqrt(1e-15).
float AngleBetween(const Vec3& from, const Vec3& to);
// Signed angle from -> to around axis, in degrees (-180, 180].
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

}  // namespace peek
