// Rotation conventions: yaw turns forward toward +X, positive pitch looks down, Euler order Z-X-Y, read-back in [0, 360).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"

namespace peek {
namespace {

// Compares vectors component by component, which the rotation tests use to check what a rotation
// does to the axes. They mostly work this way because different Euler angles can describe the same
// rotation, so comparing angles is kept for cases with one clear answer. Expected values are
// worked out by hand or built from single-axis turns. The last test covers the scalar helpers for
// angles, steps and smoothing.
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The sine of 30 degrees is 0.5 and the cosine about 0.866, so a yaw of 30 turns forward to (0.5,
// 0, 0.866), and a pitch of 30 lowers it to (0, -0.5, 0.866).
TEST(RotationTest, AxesOfYawAndPitch) {
  const float s = std::sin(30.0f * kDegToRad), c = std::cos(30.0f * kDegToRad);
  ExpectVec(Euler(0, 30, 0) * kForward, {s, 0, c});
  ExpectVec(Euler(30, 0, 0) * kForward, {0, -s, c});  // looks down
  ExpectVec(Euler(0, 0, 90) * kRight, {0, 1, 0});
}

TEST(RotationTest, EulerOrderIsZThenXThenY) {
  // Applying Z first: the roll does not move forward, so forward depends on X and Y only.
  Quat q = Euler(20, 40, 60);
  // The factor on the right acts first, so this product rolls about Z, then pitches about X, then
  // yaws about Y.
  Quat manual = AngleAxis(40, kUp) * AngleAxis(20, kRight) * AngleAxis(60, kForward);
  // Two turned axes are enough, as the third follows from them.
  ExpectVec(q * kRight, manual * kRight);
  ExpectVec(q * kUp, manual * kUp);
}

TEST(RotationTest, EulerReadBackInZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 270, 0}, {80, 190, 5}, {0, 0, 0}};
  for (const Vec3& e : cases) {
    Vec3 back = EulerAngles(Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // The angles read back may differ from those put in, so the two rotations are compared by how
    // they turn forward and up.
    ExpectVec(Euler(back) * kForward, Euler(e) * kForward, 1e-4f);
    ExpectVec(Euler(back) * kUp, Euler(e) * kUp, 1e-4f);
  }
  ExpectVec(EulerAngles(Euler(-10, -20, -30)), {350, 340, 330}, 1e-3f);
}

TEST(RotationTest, LookRotationAgainstHandValues) {
  ExpectVec(LookRotation(kRight) * kForward, kRight);
  ExpectVec(EulerAngles(LookRotation({1, 0, 1})), {0, 45, 0}, 1e-3f);
  // Looking down 45 degrees toward +Z: pitch +45.
  ExpectVec(EulerAngles(LookRotation({0, -1, 1})), {45, 0, 0}, 1e-3f);
  // Up is kept as close to the hint as possible.
  Quat q = LookRotation({0, 0, 1}, {1, 1, 0});
  // The hint is already at a right angle to forward, so it is only scaled to length 1, about
  // (0.707, 0.707, 0).
  ExpectVec(q * kUp, Normalized(Vec3(1, 1, 0)));
  // Degenerate inputs stay finite.
  EXPECT_EQ(LookRotation(kZero3), kIdentity);
  // Looking straight up is a special case, because the view direction lies along the usual up axis
  // and leaves no sideways direction to build from.
  Vec3 f = LookRotation(kUp) * kForward;
  ExpectVec(f, kUp);
}

// The factor is held to 0..1, so 2 gives the end rotation and -1 the start.
TEST(RotationTest, SlerpClampsAndTakesTheShortArc) {
  Quat a = Euler(0, 0, 0), b = Euler(0, 90, 0);
  ExpectVec(EulerAngles(Slerp(a, b, 0.5f)), {0, 45, 0}, 1e-3f);
  ExpectVec(EulerAngles(Slerp(a, b, 2.0f)), {0, 90, 0}, 1e-3f);
  ExpectVec(EulerAngles(Slerp(a, b, -1.0f)), {0, 0, 0}, 1e-3f);
  // 350 to 10 degrees goes through 0, not 180.
  ExpectVec(EulerAngles(Slerp(Euler(0, 350, 0), Euler(0, 10, 0), 0.5f)), {0, 0, 0}, 1e-3f);
}

TEST(RotationTest, AnglesBetween) {
  EXPECT_NEAR(AngleBetween(Euler(0, 10, 0), Euler(0, 70, 0)), 60.0f, 1e-3f);
  // Nearly equal rotations count as equal and give exactly 0, so the check needs no tolerance.
  EXPECT_EQ(AngleBetween(Euler(0, 10, 0), Euler(0, 10.00001f, 0)), 0.0f);  // within 0.999999
  EXPECT_NEAR(AngleBetween(kForward, kRight), 90.0f, 1e-4f);
  // A zero vector has no direction, and the angle is defined as 0 instead of a division by zero.
  EXPECT_EQ(AngleBetween(kZero3, kRight), 0.0f);
  // Negative, because a positive turn about up goes toward +X and left lies the other way.
  EXPECT_NEAR(SignedAngle(kForward, kLeft, kUp), -90.0f, 1e-4f);
}

TEST(ScalarTest, WrapAndStep) {
  // The result is the shorter way round: from 350 to 10 is 20 and not -340. Half a turn stays at
  // +180, and -190 and 170 are the same angle, so their difference is 0.
  struct Case { float a, b, delta; } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {-190, 170, 0}};
  for (auto c : cases) EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, 1e-4f);
  EXPECT_FLOAT_EQ(WrapAngle360(-90), 270);
  EXPECT_FLOAT_EQ(WrapAngle180(270), -90);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  // A full step of 0.3 would end at 1.2, so it stops at the target.
  EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(Clamp(5, 0, 3), 3);
  float v = 0.0f, x = 0.0f;
  // 600 steps of 1/60 make 10 seconds, over 30 times the smoothing time of 0.3. The velocity in v
  // is carried from call to call and must not be reset inside the loop.
  for (int i = 0; i < 600; ++i) x = SmoothDamp(x, 1.0f, v, 0.3f, 1.0f / 60.0f);
  EXPECT_NEAR(x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace peek
