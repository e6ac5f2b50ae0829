// Hearing the player's shots: "RootAlertNearby" on the GameController object, relayed once a second as
// "AlertCallback" to the alert-layer colliders within range, forwarded for extraWaves tiers; a dead target
// is no longer heard.
#include <gtest/gtest.h>

#include <any>

#include "enemy_ai/AlertManagement.h"
#include "tests/enemy_ai/AiTestFixture.h"

using namespace peek;
using namespace peek::testing;
using EnemyAI::AlertManagement;
using EnemyAI::StateController;

namespace {

// Drives the alert relay end to end: a test builds the manager, sends it a shot as a message, lets
// game time pass and reads what the enemies' controllers took in. Shots enter through Shoot, and
// the results show up in each controller's hearAlert flag and personalTarget. MakeAlerts has to
// come before Shoot, which dereferences the object found by its tag. The callback test needs no
// manager, because it calls the controller's method directly.
class AlertTest : public AiWorld {
protected:
  AlertManagement* MakeAlerts(float radius, int waves) {
    SceneObject* gc = World::Get().CreateObject("GameController");
    gc->tag = "GameController";
    auto* am = gc->AddComponent<AlertManagement>();
    am->alertRadius = radius;
    am->extraWaves = waves;
    // The mask holds a single layer bit, so a collider on another layer is not alerted, however
    // close it is.
    am->alertMask = 1u << kEnemyLayer;
    return am;
  }
  void Shoot(const Vec3& origin) {
    World::Get().SendMessage(*World::Get().FindWithTag("GameController"), "RootAlertNearby", std::any(origin));
  }
};

TEST_F(AlertTest, WavesReachTiersOfEnemiesWithinTheRadius) {
  struct Case {
    int extraWaves;
    bool nearHears, secondTierHears;
  };
  // Near stands 5 m from the shot, Second 7 m beyond Near (12 m from the shot), Far 30 m from everyone.
  const Case cases[] = {{0, true, false}, {1, true, true}, {2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extraWaves);
    SetUp();
    // With a radius of 8, the shot reaches Near at 5 m but not Second at 12 m. Second is 7 m from
    // Near, so it can hear only through an extra wave.
    MakeAlerts(8.0f, c.extraWaves);
    StateController* nearEnemy = MakeEnemy("Near", {5, 0, 0});
    StateController* second = MakeEnemy("Second", {12, 0, 0});
    StateController* far = MakeEnemy("Far", {-30, 0, 0});
    Frames(1);
    Shoot({0, 0, 0});
    Frames(1);
    EXPECT_FALSE(nearEnemy->variables.hearAlert) << "relayed only by the once-a-second ping";
    Seconds(1.0f);
    EXPECT_EQ(nearEnemy->variables.hearAlert, c.nearHears);
    EXPECT_EQ(second->variables.hearAlert, c.secondTierHears);
    EXPECT_FALSE(far->variables.hearAlert) << "beyond every radius nobody hears";
    if (c.secondTierHears) {
      EXPECT_EQ(second->personalTarget, Vec3(0, 0, 0)) << "the shot's origin, not the relay's";
    }
    TearDown();
  }
}

TEST_F(AlertTest, ShotsWithinOnePeriodCollapseIntoTheLast) {
  AlertManagement* am = MakeAlerts(50.0f, 0);
  StateController* e = MakeEnemy("Enemy", {0, 0, 0});
  Frames(1);
  Shoot({1, 0, 1});
  Shoot({2, 0, 2});
  EXPECT_TRUE(am->alertPending());
  // Slightly more than the one-second period, so the relay has run whatever its phase was when the
  // shots came.
  Seconds(1.05f);
  EXPECT_TRUE(e->variables.hearAlert);
  EXPECT_EQ(e->personalTarget, Vec3(2, 0, 2));
  EXPECT_FALSE(am->alertPending());
  // Cleared by hand, since a second relay of the same shot would otherwise go unnoticed.
  e->variables.hearAlert = false;
  Seconds(1.0f);
  EXPECT_FALSE(e->variables.hearAlert) << "one relay per remembered shot";
}

TEST_F(AlertTest, AlertCallbackHearsUnlessTheTargetIsDead) {
  StateController* e = MakeEnemy("Enemy", {0, 0, 0});
  std::any heard = Vec3{1, 2, 3};
  ASSERT_TRUE(World::Get().CallMethod(*e, "AlertCallback", &heard));
  EXPECT_TRUE(e->variables.hearAlert);
  EXPECT_EQ(e->personalTarget, Vec3(1, 2, 3));

  // With the flag cleared and a different position sent, both the flag and the old personalTarget
  // show that the second call changed nothing.
  e->variables.hearAlert = false;
  playerHealth->dead = true;
  std::any later = Vec3{4, 5, 6};
  ASSERT_TRUE(World::Get().CallMethod(*e, "AlertCallback", &later));
  EXPECT_FALSE(e->variables.hearAlert);
  EXPECT_EQ(e->personalTarget, Vec3(1, 2, 3));
}

TEST_F(AlertTest, AlertReachesTheControllerFromAChildCollider) {
  // A ragdoll bone's collider under the enemy: the message travels up to the controller.
  MakeAlerts(5.0f, 0);
  StateController* e = MakeEnemy("Enemy", {30, 0, 0});
  SceneObject* bone = World::Get().CreateObject("Hand", &e->owner());
  bone->layer = kEnemyLayer;
  // A world position, 30 m from the enemy's own origin. The shot lands 1 m from the hand with a
  // radius of 5, so only the bone's collider can pick it up.
  bone->transform().SetPosition({0, 1, 0});
  bone->AddComponent<SphereCollider>()->radius = 0.2f;
  Frames(1);
  Shoot({0, 1, 1});
  Seconds(1.05f);
  EXPECT_TRUE(e->variables.hearAlert);
}

}  // namespace
