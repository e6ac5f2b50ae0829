// The orbit camera over a real soldier, physics and interface: touches on the view and on a button, the
// touch shot only at a point where shooting is allowed, two fingers at once, the pitch clamp, the recoil
// kick settling, the wall slide, the field-of-view easing, the orientation lock and the horizontal clamp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/AimBehaviour.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "controls/DemoSceneManagement.h"
#include "movement/PointToPointCover.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/CoverBehaviour.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

constexpr float kCamFrame = 1.0f / 60.0f;
constexpr RigidbodyConstraints kCamLocks = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
const Vec2 kOnView(700, 400);   // open view
const Vec2 kOnButton(60, 60);   // inside the button at the bottom-left corner

// A soldier at the origin facing +Z with a capsule and a locked horizontal position, its behaviours, the
// orbit camera orbiting it, the on-screen controls, and a canvas with one 200 x 200 button bottom-left.
class OrbitCamTest : public ::testing::Test {
protected:
  void SetUp() override { peek::testing::StartGameWorld(); }
  void TearDown() override { World::Reset(); }

  // camOffsetY and yaw are read by the camera's creation, so the objects are built in one batch.
  void Build(float camOffsetY = 0.0f, float yaw = 0.0f) {
    World& w = World::Get();
    ObjectBatch batch;
    player = batch.Create("Player");
    player->transform().SetEulerAngles({0, yaw, 0});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    body = player->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetConstraints(kCamLocks);
    player->AddComponent<BasicBehaviour>();
    player->AddComponent<CoverBehaviour>();
    player->AddComponent<AimBehaviour>();
    player->AddComponent<ShootBehaviour>();
    p2p = player->AddComponent<PointToPointCover>();
    SceneObject* camObj = batch.Create("Main Camera");
    camera = camObj->AddComponent<Camera>();
    cam = camObj->AddComponent<ThirdPersonOrbitCam>();
    cam->player = player;
    cam->camOffset.y = camOffsetY;
    controls = batch.Create("Controls")->AddComponent<DemoSceneManagement>();
    SceneObject* canvas = batch.Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    SceneObject* button = batch.Create("Button", canvas);
    auto* rt = button->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
    rt->sizeDelta = {200, 200};
    button->AddComponent<Image>();
    w.Commit(batch);
    Frames(1);
  }
  void Frames(int n, float dt = kCamFrame) {
    for (int i = 0; i < n; ++i) World::Get().Step(dt);
  }
  bool locked() const { return body->constraints() == kCamLocks; }
  Vec3 pivot() const { return player->transform().position() + cam->pivotOffset; }

  SceneObject* player = nullptr;
  Rigidbody* body = nullptr;
  PointToPointCover* p2p = nullptr;
  Camera* camera = nullptr;
  ThirdPersonOrbitCam* cam = nullptr;
  DemoSceneManagement* controls = nullptr;
};

// One finger: where it goes down, whether the level lets it shoot, and what a drag and a lift then do.
TEST_F(OrbitCamTest, ATouchStartsShootingOnlyOnTheOpenViewAtAPointThatAllowsIt) {
  struct Case {
    const char* what;
    Vec2 at;
    bool canshoot, running;
    bool pressed;  // the touch started aiming (the soldier's position was unlocked)
    bool held;     // the finger holds the fire from then on, as the fire button does
    bool turned;   // the drag turned the view
    bool released; // the lift released the fire (the position locked again, the hold cleared)
  } cases[] = {
      {"on the view at a point", kOnView, true, false, true, true, true, true},
      {"on the view while running", kOnView, true, true, false, false, true, true},
      {"on the view before shooting is allowed", kOnView, false, false, false, false, true, true},
      {"on a button", kOnButton, true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    cam->canshoot = c.canshoot;
    p2p->isMoving = c.running;
    InputFeed::PointerDown(1, c.at);
    Frames(1);
    EXPECT_EQ(!locked(), c.pressed);
    EXPECT_EQ(controls->isHoldingShoot, c.held);
    body->SetConstraints(RigidbodyConstraints::None);  // so that a release shows as the lock coming back
    controls->isHoldingShoot = true;
    const float h = cam->angleH, v = cam->angleV;
    InputFeed::PointerMove(1, c.at + Vec2(10, 5));
    Frames(1);
    EXPECT_EQ(cam->angleH != h, c.turned);
    EXPECT_EQ(cam->playerIsRotatingCameraThisFrame, c.turned);
    if (c.turned) {
      EXPECT_FLOAT_EQ(cam->angleH - h, 0.1f * 10 * cam->horizontalAimingSpeed);
      EXPECT_FLOAT_EQ(cam->angleV - v, 0.1f * 5 * cam->verticalAimingSpeed);
    }
    InputFeed::PointerUp(1, c.at + Vec2(10, 5));
    Frames(1);
    EXPECT_EQ(locked(), c.released);
    EXPECT_EQ(!controls->isHoldingShoot, c.released);
    World::Reset();
    peek::testing::StartGameWorld();
  }
}

TEST_F(OrbitCamTest, WhileTheOnlyTouchIsOverTheInterfaceTheCameraIsNotUpdatedAtAll) {
  Build();
  Frames(30);
  const Vec3 placed = cam->transform().position();
  InputFeed::PointerDown(1, kOnButton);
  Frames(1);
  player->transform().SetPosition({3, 0, 3});  // the soldier moves; an updated camera would follow
  cam->BounceVertical(3.0f);
  Frames(10);
  EXPECT_EQ(cam->transform().position(), placed);
  EXPECT_FLOAT_EQ(cam->recoilAngle, 3.0f) << "no recoil decay either";
  InputFeed::PointerUp(1, kOnButton);
  Frames(30);
  EXPECT_NEAR(Distance(cam->transform().position(), Vec3(3, 0, 3) + cam->pivotOffset), Magnitude(cam->camOffset),
              0.05f)
      << "followed once the finger lifted";
}

// A finger holding the fire button and another dragging the view: the drag turns, and its lift leaves
// the held button alone.
TEST_F(OrbitCamTest, ADragOnTheViewAndAHeldFireButtonWorkTogether) {
  Build();
  cam->canshoot = true;
  InputFeed::PointerDown(1, kOnButton);
  controls->ShootButtonDownClick(true);  // what the fire button's press does
  Frames(1);
  InputFeed::PointerDown(2, kOnView);
  Frames(1);
  EXPECT_FALSE(locked()) << "the view touch started aiming";
  const float h = cam->angleH;
  InputFeed::PointerMove(2, kOnView + Vec2(-20, 0));
  Frames(1);
  EXPECT_FLOAT_EQ(cam->angleH - h, 0.1f * -20 * cam->horizontalAimingSpeed);
  InputFeed::PointerUp(2, kOnView + Vec2(-20, 0));
  Frames(1);
  EXPECT_TRUE(controls->isHoldingShoot);
  EXPECT_FALSE(locked()) << "the fire button is still held";
}

// A finger that stays down on the view keeps pressing the fire, as the held fire button does, until the
// level releases the fire (a cleared point): from then on the same finger only turns the view.
TEST_F(OrbitCamTest, AFingerHeldOnTheViewPressesUntilTheLevelReleasesTheFire) {
  Build();
  controls->shootBehaviour = player->GetComponent<ShootBehaviour>();  // as the scene authors it
  cam->canshoot = true;
  InputFeed::PointerDown(1, kOnView);
  Frames(1);
  for (int frame = 0; frame < 5; ++frame) {
    body->SetConstraints(kCamLocks);  // each press unlocks it again
    Frames(1);
    EXPECT_FALSE(locked()) << "frame " << frame << " of the still finger";
  }
  // What the level flow's release does.
  player->GetComponent<ShootBehaviour>()->PressUpShootBtnClick();
  controls->isHoldingShoot = false;
  Frames(5);
  EXPECT_TRUE(locked()) << "the released fire stays released under the still finger";
  const float h = cam->angleH;
  InputFeed::PointerMove(1, kOnView + Vec2(10, 0));
  Frames(1);
  EXPECT_NE(cam->angleH, h);
  EXPECT_TRUE(locked());
}

TEST_F(OrbitCamTest, ThePitchStaysInItsLimitsExceptForTheKickAddedAfterTheClamp) {
  struct Case {
    const char* what;
    float dragY;  // pixels
    float kick;   // degrees of recoil in force
    float expected;
  } cases[] = {
      {"within the limits", 10, 0, 0.1f * 10 * 6},
      {"far up", 400, 0, 30},
      {"far down", -400, 0, -60},
      {"far up with a kick", 400, 3, 30 + 3 * 10 * kCamFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    InputFeed::PointerDown(1, kOnView);
    Frames(1);
    cam->recoilAngle = c.kick;
    InputFeed::PointerMove(1, kOnView + Vec2(0, c.dragY));
    Frames(1);
    EXPECT_NEAR(cam->angleV, c.expected, 1e-3f);
    World::Reset();
    peek::testing::StartGameWorld();
  }
}

TEST_F(OrbitCamTest, AThreeDegreeKickSettlesInOneAndAHalfSeconds) {
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.02f}) {
    SCOPED_TRACE(dt);
    Build();
    cam->BounceVertical(3.0f);
    Frames(1, dt);
    EXPECT_GT(cam->angleV, 0.0f) << "the view kicks up";
    const int frames = static_cast<int>(std::lround(1.5f / dt));
    Frames(frames - 8, dt);
    EXPECT_GT(cam->recoilAngle, 0.1f) << "still settling before 1.5 s";
    Frames(7, dt);
    EXPECT_LE(std::fabs(cam->recoilAngle), 2.0f * dt + 1e-4f) << "at rest by 1.5 s, within one step";
    World::Reset();
    peek::testing::StartGameWorld();
  }
}

// Walls between the camera's place and the soldier's pivot: a solid one makes the camera slide in to the
// pivot; a trigger, or a collider of the soldier's own, does not count.
TEST_F(OrbitCamTest, AWallBehindTheSoldierMakesTheCameraSlideInToThePivot) {
  struct Case {
    const char* what;
    bool trigger, soldiers;
    float expectedDistance;  // from the pivot, after a second
  } cases[] = {
      {"no wall", false, false, -1},
      {"a solid wall", false, false, 0},
      {"a trigger", true, false, -1},
      {"a collider of the soldier", false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    if (std::string(c.what) != "no wall") {
      SceneObject* wall = World::Get().CreateObject("Wall", c.soldiers ? player : nullptr);
      wall->transform().SetPosition({0, 1.5f, -1.2f});
      auto* box = wall->AddComponent<BoxCollider>();
      box->size = {4, 4, 0.2f};
      box->isTrigger = c.trigger;
    }
    Frames(60);
    const float expected = c.expectedDistance < 0 ? Magnitude(cam->camOffset) : c.expectedDistance;
    EXPECT_NEAR(Distance(cam->transform().position(), pivot()), expected, 0.02f);
    World::Reset();
    peek::testing::StartGameWorld();
  }
}

TEST_F(OrbitCamTest, CreationTakesTheSoldiersYawAndWarnsOfAVerticalCameraOffset) {
  for (float y : {0.0f, 0.3f}) {
    LogCapture log;
    Build(y, 90.0f);
    EXPECT_NEAR(cam->angleH, 90.0f, 1e-3f);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "Vertical Cam Offset (Y) will be ignored during collisions!\n"
                                              "It is recommended to set all vertical offset in Pivot Offset."),
              y > 0);
    World::Reset();
    peek::testing::StartGameWorld();
  }
}

TEST_F(OrbitCamTest, TheFieldOfViewEasesTowardItsTargetAndBack) {
  Build();
  EXPECT_FLOAT_EQ(cam->defaultFOV(), 60.0f);
  cam->SetFOV(40.0f);
  Frames(1);
  EXPECT_NEAR(camera->fieldOfView, 60.0f - 20.0f * kCamFrame, 1e-4f);
  Frames(600);
  EXPECT_NEAR(camera->fieldOfView, 40.0f, 0.01f);
  cam->ResetFOV();
  Frames(600);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.01f);
}

// Mouse and joystick turning (the window without touch), with and without the horizontal clamp.
TEST_F(OrbitCamTest, AxesTurnTheViewAndTheClampTakesBackTurnsBeyondItsLimits) {
  Build();
  cam->mobileinput = false;
  InputFeed::MouseMove({100, 100});
  Frames(1);
  const float h = cam->angleH;
  InputFeed::MouseMove({105, 100});  // "Mouse X" reads 0.1 per pixel
  Frames(1);
  EXPECT_NEAR(cam->angleH - h, 0.5f * cam->horizontalAimingSpeed, 1e-4f);

  cam->ToggleClampHorizontal(-30.0f, 30.0f, {0, 0, 1});
  for (float axis : {1.0f, -1.0f}) {
    InputFeed::SetAxisOverride("Analog X", axis);
    Frames(60);  // 6 degrees a frame for a second
    // The clamp looks at the view of the frame before, so it stops at most one frame's turn beyond.
    EXPECT_GE(axis * cam->angleH, 30.0f);
    EXPECT_LE(axis * cam->angleH, 36.0f + 1e-3f);
  }
  InputFeed::SetAxisOverride("Analog X", std::nullopt);
}

TEST_F(OrbitCamTest, TheOrientationLockTurnsTheOrbitWithTheLockedDirection) {
  Build();
  const float h = cam->angleH;
  for (int i = 0; i < 600; ++i) {
    cam->LockOnDirection(i == 0 ? Vec3(0, 0, 1) : Vec3(1, 0, 0));
    Frames(1);
  }
  EXPECT_NEAR(cam->deltaH(), 90.0f, 0.5f) << "turned right of the first direction";
  EXPECT_NEAR(cam->angleH - h, cam->deltaH(), 1e-3f);
  cam->UnlockOnDirection();
  EXPECT_EQ(cam->deltaH(), 0.0f);
  const float after = cam->angleH;
  Frames(5);
  EXPECT_FLOAT_EQ(cam->angleH, after) << "no lock, no correction";
}

}  // namespace
