// The on-screen controls: the held fire button calling the shoot behaviour every frame, press and release,
// the weapon change, the stored aiming sensitivity applied at creation, the next-point button, and the
// head-shot marker; and the fire button of the gameplay scene wired to press and release.
#include <gtest/gtest.h>

#include <string>

#include "combat/InteractiveWeapon.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "controls/DemoSceneManagement.h"
#include "flow/GamePlayManager.h"
#include "level/LevelManager.h"
#include "game_types.h"
#include "movement/PointToPointCover.h"
#include "platform/Platform.h"
#include "platform/core/World.h"
#include "platform/core/Layers.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "soldier/BasicBehaviour.h"
#include "tests/support/GameWorld.h"
#include "tests/support/RunningLevel.h"
#include "tests/support/StoreWorld.h"

using namespace peek;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr RigidbodyConstraints kXZ = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;

// A soldier with the shoot behaviour and the traversal (whose position lock the fire button works), a level
// of two points, the orbit camera, and the controls wired to them.
class ControlsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(peek::testing::StartStoreWorld()); }
  void TearDown() override {
    peek::testing::ClearRunningLevel();
    peek::testing::EndStoreWorld();
  }
  // Builds the scene; the controls are created last, as they read the camera and the store when created.
  void Build() {
    World& w = World::Get();
    SceneObject* controller = w.CreateObject("GameController");
    controller->SetActive(false);
    gpm = controller->AddComponent<GamePlayManager>();
    peek::testing::InstallRunningLevel(gpm);
    lm = peek::testing::BuildCoverLevel(2, false).lm;
    gpm->lm = lm;
    SceneObject* camObj = w.CreateObject("Main Camera");
    cam = camObj->AddComponent<ThirdPersonOrbitCam>();
    cam->horizontalAimingSpeed = 6.0f;
    cam->verticalAimingSpeed = 4.0f;
    SceneObject* player = w.CreateObject("Player");
    body = player->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    manager = player->AddComponent<BasicBehaviour>();
    shoot = player->AddComponent<ShootBehaviour>();
    p2p = player->AddComponent<PointToPointCover>();
    SceneObject* marker = w.CreateObject("HeadShot");
    marker->SetActive(false);
    controls = w.CreateObject("Controls")->AddComponent<DemoSceneManagement>();
    controls->shootBehaviour = shoot;
    controls->pointToPoint = p2p;
    controls->headshot_marker = marker;
    World::Get().Step(kFrame);
  }

  GamePlayManager* gpm = nullptr;
  LevelManager* lm = nullptr;
  ThirdPersonOrbitCam* cam = nullptr;
  Rigidbody* body = nullptr;
  BasicBehaviour* manager = nullptr;
  ShootBehaviour* shoot = nullptr;
  PointToPointCover* p2p = nullptr;
  DemoSceneManagement* controls = nullptr;
};

TEST_F(ControlsTest, WhileTheFireButtonIsHeldTheShootBehaviourIsPressedEveryFrame) {
  Build();
  EXPECT_EQ(DemoSceneManagement::instance, controls);
  // Every press unlocks the soldier's position so it may peek: locking it again before each frame shows
  // whether that frame pressed.
  for (int frame = 0; frame < 3; ++frame) {
    body->SetConstraints(kXZ);
    World::Get().Step(kFrame);
    EXPECT_EQ(body->constraints(), kXZ) << "pressed without the button held, frame " << frame;
  }
  controls->ShootButtonDownClick(true);
  EXPECT_TRUE(controls->isHoldingShoot);
  for (int frame = 0; frame < 5; ++frame) {
    body->SetConstraints(kXZ);
    World::Get().Step(kFrame);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::None) << "no press in frame " << frame << " of the hold";
  }

  manager->h = 0.7f;
  controls->ShootButtonDownClick(false);
  EXPECT_FALSE(controls->isHoldingShoot);
  EXPECT_EQ(manager->h, 0.0f) << "the release did not reach the shoot behaviour";
  EXPECT_EQ(body->constraints(), kXZ) << "the release locks the soldier at the point again";
  World::Get().Step(kFrame);
  EXPECT_EQ(body->constraints(), kXZ) << "still pressing after the release";
}

TEST_F(ControlsTest, TheFireButtonShowsOnlyOnceTheObjectiveIsConfirmed) {
  Build();
  SceneObject* fire = World::Get().CreateObject("FireButton");
  SceneObject* popup = World::Get().CreateObject("ObjectivePanel");
  controls->fire_btn = fire;
  gpm->objective_popup = popup;
  World::Get().Step(kFrame);
  EXPECT_FALSE(fire->activeSelf()) << "the fire button shows during the briefing";
  popup->SetActive(false);  // the objective's OK
  World::Get().Step(kFrame);
  EXPECT_TRUE(fire->activeSelf());
}

// The level flow releases the fire button through the instance; after the world that held the controls is
// torn down (no destroy hooks run then) the instance must read as none, not as the freed component.
TEST_F(ControlsTest, TheInstanceReadsAsNoneOnceItsWorldIsGone) {
  Build();
  ASSERT_EQ(DemoSceneManagement::instance, controls);
  World::Reset();
  EXPECT_EQ(DemoSceneManagement::instance, nullptr);
}

TEST_F(ControlsTest, ThePeekSettingMakesTheFireButtonHoldOrToggle) {
  struct Case {
    int peekMode;     ///< stored "peekMode": 0 hold, 1 toggle
    bool events[4];   ///< press, release, press, release
    bool holding[4];  ///< isHoldingShoot after each
  } cases[] = {
      {0, {true, false, true, false}, {true, false, true, false}},
      {1, {true, false, true, false}, {true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peekMode);
    Build();
    PreferenceStore::Main().SetInt("peekMode", c.peekMode);
    for (int i = 0; i < 4; ++i) {
      controls->ShootButtonDownClick(c.events[i]);
      World::Get().Step(kFrame);
      EXPECT_EQ(controls->isHoldingShoot, c.holding[i]) << "after event " << i;
    }
  }
  PreferenceStore::Main().DeleteKey("peekMode");
}

TEST_F(ControlsTest, AReleaseWithoutAShootBehaviourStillEndsTheHold) {
  Build();
  controls->shootBehaviour = nullptr;
  controls->ShootButtonDownClick(true);
  World::Get().Step(kFrame);
  controls->ShootButtonDownClick(false);
  EXPECT_FALSE(controls->isHoldingShoot);
  controls->Changeweapon();  // nothing to change, nothing breaks
}

TEST_F(ControlsTest, ChangeweaponCyclesTheShootBehavioursSlots) {
  Build();
  // Two weapons in slots 1 and 2: the change goes 1 -> 2, past the empty slot 3 to the bare hand, then 1.
  for (int slot = 1; slot <= 2; ++slot)
    shoot->weapons[slot] = World::Get().CreateObject("Gun " + std::to_string(slot))->AddComponent<InteractiveWeapon>();
  const int expected[] = {2, 0, 1};
  for (int slot : expected) {
    controls->Changeweapon();
    EXPECT_EQ(shoot->activeWeapon, slot);
  }
}

TEST_F(ControlsTest, TheStoredAimingSpeedIsAppliedToTheCameraWhenCreated) {
  struct Case {
    const char* what;
    bool stored;
    float value;             // stored "aimingSpeed": camera speed times 10
    float horizontal, vertical;
  } cases[] = {
      {"nothing stored: the camera keeps its own speeds", false, 0, 6, 4},
      {"stored as the camera has it: no change, not even vertical", true, 60, 6, 4},
      {"stored value differs: both speeds set", true, 25, 2.5f, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Reset();
    InitPlatform({});
    PreferenceStore::Main().Close();
    ASSERT_TRUE(PreferenceStore::Main().Open(":memory:"));
    if (c.stored) PreferenceStore::Main().SetFloat("aimingSpeed", c.value);
    Build();
    EXPECT_FLOAT_EQ(cam->horizontalAimingSpeed, c.horizontal);
    EXPECT_FLOAT_EQ(cam->verticalAimingSpeed, c.vertical);
  }
}

TEST_F(ControlsTest, TheNextPointButtonSendsTheSoldierOn) {
  Build();
  controls->PointToPointCover();
  EXPECT_EQ(p2p->currentPointIndex, 1);
  EXPECT_TRUE(p2p->isMoving);
  // Without its own reference it reaches the soldier through the level flow.
  controls->pointToPoint = nullptr;
  gpm->pointToPointCover = p2p;
  controls->PointToPointCover();
  EXPECT_EQ(p2p->currentPointIndex, 0) << "the second press did not wrap to the first point";
}

TEST_F(ControlsTest, AHeadShotMessageShowsTheMarkerForASecondFromTheLastHeadShot) {
  Build();
  SceneObject* marker = controls->headshot_marker.Get();
  EXPECT_EQ(World::Get().SendMessage(controls->owner(), "HeadShotCallback"), 1);
  EXPECT_TRUE(marker->activeSelf());
  for (int i = 0; i < 36; ++i) World::Get().Step(kFrame);  // 0.6 s
  World::Get().SendMessage(controls->owner(), "HeadShotCallback");
  for (int i = 0; i < 36; ++i) World::Get().Step(kFrame);  // 1.2 s after the first, 0.6 s after the second
  EXPECT_TRUE(marker->activeSelf()) << "hidden by the first head shot's timer";
  for (int i = 0; i < 30; ++i) World::Get().Step(kFrame);
  EXPECT_FALSE(marker->activeSelf());
}

// The gameplay scene's fire button: a finger down on it holds the trigger, lifting it lets go.
TEST(ControlsSceneTest, TheSceneFireButtonHoldsAndReleasesTheTrigger) {
  World::Reset();
  ASSERT_TRUE(InitPlatform({}));
  RegisterGameTypes();
  PreferenceStore::Main().Close();
  ASSERT_TRUE(PreferenceStore::Main().Open(":memory:"));
  std::string error;
  ASSERT_TRUE(Content::LoadProject(&error)) << error;  // the scene's layer names
  ObjectBatch batch;
  nlohmann::json settings;
  ASSERT_TRUE(BuildSceneFile("scenes/sablo1.json", batch, settings, &error)) << error;
  World::Get().Commit(batch);
  World::Get().Step(kFrame);
  auto* fire = World::Get().FindIncludingInactive("Canvas/FireButton")->GetComponent<Button>();
  ASSERT_NE(fire, nullptr);
  ASSERT_NE(DemoSceneManagement::instance, nullptr);
  EXPECT_FALSE(fire->PointerDown()) << "the fire button answers during the briefing";
  World::Get().Find("Canvas/ObjectivePanel/OK")->GetComponent<Button>()->Press();
  World::Get().Step(kFrame);
  EXPECT_TRUE(fire->PointerDown());
  EXPECT_TRUE(DemoSceneManagement::instance->isHoldingShoot);
  fire->PointerRelease();
  EXPECT_FALSE(DemoSceneManagement::instance->isHoldingShoot);
  peek::testing::ClearRunningLevel();
  peek::testing::EndStoreWorld();
  Layers::ResetToBuiltIn();
}

}  // namespace
