// Character joints: a body hangs from its anchor only while the joint exists, the constraint follows the
// bodies as they come and go (a destroyed anchor lets the body fall, with nothing left pointing at it), and
// the swing cone limits how far the hanging body turns.
#include <gtest/gtest.h>

#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/CharacterJoint.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace peek::test {
namespace {

class CharacterJointTest : public PhysicsFixture {
protected:
  // A kinematic anchor at 5 m and a 1 kg box hanging 0.5 m below it, joined at the anchor's origin.
  void Pendulum(bool withJoint) {
    anchor = World::Get().CreateObject("Anchor");
    anchor->transform().SetPosition({0, 5, 0});
    anchor->AddComponent<SphereCollider>()->radius = 0.05f;
    anchorBody = anchor->AddComponent<Rigidbody>();
    anchorBody->SetIsKinematic(true);
    bob = World::Get().CreateObject("Bob");
    bob->transform().SetPosition({0, 5, 0});
    auto* box = bob->AddComponent<BoxCollider>();
    box->size = {0.2f, 0.8f, 0.2f};
    box->center = {0, -0.5f, 0};
    bobBody = bob->AddComponent<Rigidbody>();
    if (withJoint) {
      joint = bob->AddComponent<CharacterJoint>();
      joint->connectedBody = anchorBody;
      joint->swingLimit = 30.0f;
    }
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(0.02f);
  }

  SceneObject *anchor = nullptr, *bob = nullptr;
  Rigidbody *anchorBody = nullptr, *bobBody = nullptr;
  CharacterJoint* joint = nullptr;
};

TEST_F(CharacterJointTest, ABodyHangsFromItsAnchorOnlyWhileJoined) {
  struct Case {
    const char* what;
    bool joined;
    bool hangs;
  };
  const Case cases[] = {{"joined", true, true}, {"free", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Reset();
    ASSERT_TRUE(InitPhysics(PlatformOptions{}, nullptr));
    Pendulum(c.joined);
    Steps(1);
    bobBody->AddForce({3, 0, 0}, ForceMode::VelocityChange);  // a push sideways
    Steps(100);
    const float drop = 5.0f - bob->transform().position().y;
    if (c.hangs) EXPECT_LT(std::fabs(drop), 0.1f) << "the pivot stays on the anchor";
    else EXPECT_GT(drop, 3.0f);
  }
}

TEST_F(CharacterJointTest, TheSwingConeLimitsTheTurnAwayFromTheRestDirection) {
  struct Case {
    float limit;
    float atLeast, atMost;
  };
  // The same spin about the pivot, with a 30 degree cone and with no cone to speak of.
  const Case cases[] = {{30.0f, 15.0f, 45.0f}, {180.0f, 60.0f, 180.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    World::Reset();
    ASSERT_TRUE(InitPhysics(PlatformOptions{}, nullptr));
    Pendulum(true);
    joint->swingLimit = c.limit;
    Steps(1);
    bobBody->SetAngularVelocity({0, 0, 8});
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      widest = std::max(widest, AngleBetween(bob->transform().up(), kUp));
    }
    EXPECT_GE(widest, c.atLeast);
    EXPECT_LE(widest, c.atMost);
  }
}

TEST_F(CharacterJointTest, ConstraintsFollowTheirBodiesAsTheyGo) {
  Pendulum(true);
  Steps(10);
  // The anchor goes first: the body falls, and the joint no longer holds anything.
  World::Get().Destroy(anchor);
  Steps(50);
  EXPECT_LT(bob->transform().position().y, 3.0f);
  // A joint whose connected body is gone, then the joint and its body themselves.
  World::Get().Destroy(joint);
  Steps(2);
  World::Get().Destroy(bob);
  Steps(2);
  EXPECT_EQ(World::Get().Find("Bob"), nullptr);
}

}  // namespace
}  // namespace peek::test
