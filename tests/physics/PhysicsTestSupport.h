// A fresh world with the physics service for each test, plus small builders for collider scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"

namespace peek::test {

// Tests share global state through World, Layers and Physics, so each one sets it up afresh and
// clears it afterwards.
class PhysicsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    Layers::ResetToBuiltIn();
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
    // physics.
    ASSERT_TRUE(InitPhysics(PlatformOptions{}, nullptr));
  }
  void TearDown() override {
    // The world goes first, so that its colliders are torn down while the physics service still
    // exists.
    World::Reset();
    ShutdownPhysics();
  }

  // Syncs after the size is set, so the box can be queried at once. A test that edits the collider
  // afterwards must sync or step again.
  SceneObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
    SceneObject* o = World::Get().CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    Physics::SyncTransforms();
    return o;
  }
  SceneObject* Sphere(const std::string& name, const Vec3& pos, float radius, int layer = 0) {
    SceneObject* o = World::Get().CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(pos);
    o->AddComponent<SphereCollider>()->radius = radius;
    Physics::SyncTransforms();
    return o;
  }
  // Frames of one physics step each.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(Clock::kPhysicsStep);
  }
};

// Compares each axis separately, so `tol` limits every component and not the distance between the
// points.
inline void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace peek::test
