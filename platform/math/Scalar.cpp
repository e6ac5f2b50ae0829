// Vector stepping, damping and angle helpers.
#include "platform/math/Scalar.h"

namespace peek {

// Steps and damps values towards a target and measures angles between vectors. Nothing is stored
// here: the spring's velocity belongs to the caller, who passes the same variable back on each
// step. The vector spring runs the scalar one per component, and SignedAngle adds a sign to the
// size AngleBetween finds.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float sq = glm::dot(d, d);
  // Squaring would hide the sign of a negative maxDistance, which moves away from the target
  // instead of arriving.
  if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
  return current + d / std::sqrt(sq) * maxDistance;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling exp: at x = 1 it gives 0.3683 against 0.3679.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits the distance the spring sees: maxSpeed 10 with smoothTime 0.5 pulls as if the target
  // were at most 5 away.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the original target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // output now equals the target, so the velocity becomes 0; the test avoids 0/0 when no time
    // has passed.
    velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  // maxSpeed limits each component separately, not the length of the whole movement.
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

float AngleBetween(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float unsignedAngle = AngleBetween(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  // A zero s counts as positive, so opposite vectors give +180.
  return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace peek
