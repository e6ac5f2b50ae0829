// The "HitCallback" message: it reaches the struck collider's object first, then each ancestor, with one
// record for all; scenery without a receiver ignores it silently; a plain HealthManager is left unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_types.h"
#include "health/HealthManager.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// One entry per TakeDamage call on a recorder. The two pointers are kept only to be compared by
// address.
struct ReceivedHit {
  std::string receiver;
  Vec3 location, direction;
  float damage;
  Collider* bodyPart;
  SceneObject* origin;
};
// All recorders append to this one list, so its order shows the order in which objects were
// reached.
std::vector<ReceivedHit> received;

// A health component that records what its TakeDamage was given.
class RecordingHealth : public HealthManager {
public:
  // The base version is not called, and the owner's name is stored so that a test can tell which
  // object in the chain was hit.
  void TakeDamage(Vec3 location, Vec3 direction, float damage, Collider* bodyPart, SceneObject* origin) override {
    received.push_back({owner().name, location, direction, damage, bodyPart, origin});
  }
  static void Describe(TypeBuilder<RecordingHealth>& t) { t.Base<HealthManager>(); }
};

class HealthMessage : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    RegisterComponent<RecordingHealth>("RecordingHealth");
    // The list outlives each test, so entries left from an earlier one would upset the size
    // checks.
    received.clear();
    World& w = World::Get();
    // The chain is Root > Body > Arm with the collider on the leaf; the shooter stays outside it.
    root = w.CreateObject("Root");
    body = w.CreateObject("Body", root);
    arm = w.CreateObject("Arm", body);
    armCollider = arm->AddComponent<BoxCollider>();
    shooter = w.CreateObject("Shooter");
  }
  void TearDown() override { World::Reset(); }

  // Uses the collider and shooter made in SetUp. Location and direction differ, so swapping them
  // would fail the checks.
  DamageInfo Hit() const { return DamageInfo({1, 2, 3}, {0, 0, 1}, 12.5f, armCollider, shooter); }

  SceneObject *root = nullptr, *body = nullptr, *arm = nullptr, *shooter = nullptr;
  BoxCollider* armCollider = nullptr;
};

TEST_F(HealthMessage, ReachesTheCollidersObjectThenEachAncestorWithTheSameValues) {
  arm->AddComponent<RecordingHealth>();
  root->AddComponent<RecordingHealth>();
  LogCapture log;
  // Body has no receiver, yet the walk goes on past it: Arm and Root make 2.
  EXPECT_EQ(HealthManager::SendHit(*arm, Hit()), 2);
  // Must stop the test on failure, since the lines below index both entries.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].receiver, "Arm");
  EXPECT_EQ(received[1].receiver, "Root");
  for (const ReceivedHit& r : received) {
    EXPECT_EQ(r.location, Vec3(1, 2, 3));
    EXPECT_EQ(r.direction, Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(r.damage, 12.5f);
    EXPECT_EQ(r.bodyPart, armCollider);
    EXPECT_EQ(r.origin, shooter);
  }
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(HealthMessage, AReceiverOnAnAncestorOnlyIsFoundFromTheCollider) {
  body->AddComponent<RecordingHealth>();
  EXPECT_EQ(HealthManager::SendHit(*arm, Hit()), 1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].receiver, "Body");
}

TEST_F(HealthMessage, ScenerySilentlyIgnoresTheHit) {
  LogCapture log;
  EXPECT_EQ(HealthManager::SendHit(*arm, Hit()), 0);
  EXPECT_TRUE(received.empty());
  // Stricter than the error counts elsewhere: a line of any level fails this.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HealthMessage, APlainHealthManagerChangesNothing) {
  HealthManager* plain = arm->AddComponent<HealthManager>();
  root->AddComponent<RecordingHealth>();
  LogCapture log;
  // The result counts receivers reached, not hits recorded: 2 here, against one entry in the list.
  EXPECT_EQ(HealthManager::SendHit(*arm, Hit()), 2);
  EXPECT_FALSE(plain->dead);
  ASSERT_EQ(received.size(), 1u);  // the plain one took it without effect; the path went on to the root
  EXPECT_EQ(received[0].receiver, "Root");
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(HealthMessage, NoOriginArrivesAsNone) {
  arm->AddComponent<RecordingHealth>();
  // Both null pointers must come through unchanged, and the hit must still be delivered.
  HealthManager::SendHit(*arm, DamageInfo({0, 0, 0}, {1, 0, 0}, 5.0f, nullptr, nullptr));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].origin, nullptr);
  EXPECT_EQ(received[0].bodyPart, nullptr);
}

}  // namespace
