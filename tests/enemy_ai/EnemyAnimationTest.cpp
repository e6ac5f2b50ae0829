// The enemy's animation driver: the turn rate it feeds reaches exactly 0 once the enemy faces its goal (also
// while strafing, when the body turns itself), the weapon comes up only after an aim request and only facing
// the target, the spine brings the gun onto a target in front, and a target too far round lowers the aim.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_ai/EnemyAnimation.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "tests/enemy_ai/EnemyBodyFixture.h"

using namespace peek;
using namespace peek::testing;
using EnemyAI::EnemyAnimation;
using EnemyAI::StateController;

namespace {

class EnemyAnimationTest : public EnemyBodyWorld {
protected:
  void SetUp() override {
    EnemyBodyWorld::SetUp();
    sc = SpawnSoldier({0, 0, 0});
    ASSERT_TRUE(sc);
    animation = soldier->GetComponent<EnemyAnimation>();
    ASSERT_NE(animation, nullptr);
    Frames(2);
  }
  // Keeps the eyes on a point, as the focus and attack actions do.
  void Focus(Vec3 target) {
    sc->focusSight = true;
    sc->personalTarget = target;
  }
  float Yaw() const { return soldier->transform().eulerAngles().y; }

  StateController* sc = nullptr;
  EnemyAnimation* animation = nullptr;
};

TEST_F(EnemyAnimationTest, TheTurnRateIsExactlyZeroOnceTheEnemyFacesItsGoal) {
  struct Case {
    const char* what;
    Vec3 target;
    bool turns;
    float sign;
  };
  // The enemy faces +Z; the dead zone is 5 degrees.
  const Case cases[] = {
      {"straight ahead", {0, 1.3f, 10}, false, 0},
      {"3 degrees off: inside the dead zone", {std::tan(3 * kDegToRad) * 10, 1.3f, 10}, false, 0},
      {"40 degrees to the right", {std::tan(40 * kDegToRad) * 10, 1.3f, 10}, true, 1},
      {"behind, to the left", {-3, 1.3f, -10}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soldier->transform().SetRotation(kIdentity);
    Focus(c.target);
    Frames(1);
    if (!c.turns) {
      EXPECT_EQ(animation->angularSpeed, 0.0f);
    } else {
      EXPECT_NE(animation->angularSpeed, 0.0f);
      EXPECT_EQ(animation->angularSpeed > 0 ? 1.0f : -1.0f, c.sign) << "positive turns right (clockwise from above)";
    }
  }
}

TEST_F(EnemyAnimationTest, TurningTowardTheTargetEndsFacingItWithAndWithoutStrafing) {
  for (bool strafing : {false, true}) {
    SCOPED_TRACE(strafing ? "strafing: the body turns itself" : "turned by the animation's root motion");
    soldier->transform().SetRotation(kIdentity);
    sc->SetStrafing(strafing);
    Focus({10, 1.3f, 0});  // 90 degrees to the right
    Seconds(3.0f);
    EXPECT_EQ(animation->angularSpeed, 0.0f);
    EXPECT_NEAR(DeltaAngle(Yaw(), 90.0f), 0.0f, 6.0f);
  }
}

TEST_F(EnemyAnimationTest, TheWeaponComesUpOnlyAfterARequestAndFacingTheTarget) {
  Focus({0, 1.3f, 10});
  Frames(5);
  EXPECT_FALSE(sc->Aiming()) << "no request, no aim";
  animation->ActivatePendingAim();
  EXPECT_TRUE(animation->pendingAim());
  sc->focusSight = false;
  Frames(5);
  EXPECT_FALSE(sc->Aiming()) << "the request waits for the sight to be focused";
  Focus({0, 1.3f, 10});
  Frames(1);
  EXPECT_TRUE(sc->Aiming());
  EXPECT_FALSE(animation->pendingAim());
  // The spine brings the raised gun onto the target.
  Seconds(0.5f);
  EXPECT_LT(animation->currentAimAngleGap, 10.0f);
  animation->AbortPendingAim();
  EXPECT_FALSE(sc->Aiming());

  // A request while facing away waits until the enemy has turned.
  soldier->transform().SetRotation(Euler(0, 180, 0));
  Focus({0, 1.3f, 10});
  animation->ActivatePendingAim();
  Frames(1);
  EXPECT_FALSE(sc->Aiming());
  Seconds(3.0f);
  EXPECT_TRUE(sc->Aiming());
}

TEST_F(EnemyAnimationTest, ATargetTooFarRoundLowersTheAimForASecond) {
  Focus({0, 1.3f, 10});
  sc->SetStrafing(true);  // the body holds its heading, so only the spine could follow
  animation->ActivatePendingAim();
  Frames(2);
  ASSERT_TRUE(sc->Aiming());
  sc->personalTarget = {10, 1.3f, -2};  // about 100 degrees to the right
  Frames(2);
  EXPECT_FALSE(sc->Aiming()) << "lowered";
  sc->personalTarget = {0, 1.3f, 10};
  Seconds(1.2f);
  EXPECT_TRUE(sc->Aiming()) << "raised again after the second";
}

}  // namespace
