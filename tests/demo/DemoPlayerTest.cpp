// The demo player: keyboard movement (Shift runs, diagonals normalised), turning toward the mouse outside
// the 2.2 m dead zone, the gun's single and automatic cycles, its hits and alerts, and the health that fades
// out and reloads the first scene when it reaches zero.
#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "demo/PlayerMovement.h"
#include "demo/PlayerShooting.h"
#include "demo/SimplePlayerHealth.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// Counts the shots' alerts that reach the "GameController" object.
class AlertCounter : public Component {
public:
  int alerts = 0;
  Vec3 last{0.0f};
  void RootAlertNearby(Vec3 origin) {
    ++alerts;
    last = origin;
  }
  static void Describe(TypeBuilder<AlertCounter>& t) { t.Method("RootAlertNearby", &AlertCounter::RootAlertNearby); }
};

class DemoPlayerTest : public ::testing::Test {
protected:
  static constexpr float kFrame = 0.02f;  // one physics step per frame

  void SetUp() override {
    peek::testing::StartGameWorld();
    InputFeed::ClearAll();
    if (!TypeRegistry::Get().Find("AlertCounter")) RegisterComponent<AlertCounter>("AlertCounter");
    World& w = World::Get();
    SceneObject* floor = w.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.1f, 0});
    floor->AddComponent<BoxCollider>()->size = {60, 0.2f, 60};
    camera = w.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 20, 0});
    camera->transform().SetRotation(Euler(90, 0, 0));
    cam = camera->AddComponent<Camera>();
    gc = w.CreateObject("GameController");
    gc->tag = "GameController";
    alerts = gc->AddComponent<AlertCounter>();

    player = w.CreateObject("Player");
    player->tag = "Player";
    body = player->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    SceneObject* gun = w.CreateObject("gun", player);
    gun->transform().SetLocalPosition({0.3f, 1.3f, 0.2f});
    muzzle = w.CreateObject("muzzle", gun);
    muzzle->transform().SetLocalPosition({0, 0, 0.6f});
    movement = player->AddComponent<PlayerMovement>();
    line = player->AddComponent<LineRenderer>();
    shooting = player->AddComponent<PlayerShooting>();
    shooting->shotOrigin = muzzle;
    shooting->drawShotOrigin = muzzle;
    Frames(1);
  }
  void TearDown() override {
    InputFeed::ClearAll();
    World::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  // Puts the mouse over a point of the floor.
  void MouseOver(Vec3 world) {
    const Vec3 s = cam->WorldToScreenPoint(world);
    InputFeed::MouseMove({s.x, s.y});
  }

  SceneObject *camera = nullptr, *gc = nullptr, *player = nullptr, *muzzle = nullptr;
  Camera* cam = nullptr;
  AlertCounter* alerts = nullptr;
  Rigidbody* body = nullptr;
  PlayerMovement* movement = nullptr;
  PlayerShooting* shooting = nullptr;
  LineRenderer* line = nullptr;
};

TEST_F(DemoPlayerTest, KeysMoveAtWalkOrRunSpeedAndDiagonalsAreNotFaster) {
  struct Case {
    const char* what;
    std::vector<const char*> keys;
    Vec3 perSecond;
  };
  const float d = 5.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {"right", {"d"}, {5, 0, 0}},
      {"right with Shift", {"d", "left shift"}, {7.5f, 0, 0}},
      {"forward and left", {"w", "a"}, {-d, 0, d}},
      {"forward and left with Shift", {"w", "a", "left shift"}, {-d * 1.5f, 0, d * 1.5f}},
      {"opposite keys cancel", {"w", "s"}, {0, 0, 0}},
  };
  MouseOver({0, 0, 0});  // under the player: the dead zone keeps the facing still
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* k : c.keys) InputFeed::KeyDown(k);
    Frames(1);  // the keys are sampled
    const Vec3 start = player->transform().position();
    Frames(10);
    const Vec3 moved = player->transform().position() - start;
    EXPECT_NEAR(moved.x, c.perSecond.x * 10 * kFrame, 1e-3f);
    EXPECT_NEAR(moved.z, c.perSecond.z * 10 * kFrame, 1e-3f);
    for (const char* k : c.keys) InputFeed::KeyUp(k);
    Frames(1);
  }
  // Shift takes effect at once: the very next step is at run speed.
  movement->Move(1.0f, 0.0f);
  EXPECT_NEAR(movement->movement.x, 5.0f * kFrame, 1e-5f);
  InputFeed::KeyDown("left shift");
  Frames(1);
  movement->Move(1.0f, 0.0f);
  EXPECT_NEAR(movement->movement.x, 7.5f * kFrame, 1e-5f);
}

TEST_F(DemoPlayerTest, ThePlayerTurnsTowardTheMouseOutsideTheDeadZone) {
  struct Case {
    const char* what;
    Vec3 point;
    bool turns;
  };
  const Case cases[] = {
      {"2 m to the right: inside 2.2 m", {2.0f, 0, 0}, false},
      {"6 m to the right", {6.0f, 0, 0}, true},
      {"1 m behind: inside", {0, 0, -1.0f}, false},
      {"8 m behind", {0, 0, -8.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MouseOver(c.point);
    Frames(1);  // the mouse is sampled after the frame's physics steps
    body->MoveRotation(kIdentity);
    Frames(6);
    const Vec3 forward = player->transform().forward();
    if (c.turns) {
      // Aimed from the gun, which sits to the right of the body's centre and turns with it.
      const Vec3 from = muzzle->transform().position();
      const Vec3 want = Normalized(Vec3{c.point.x - from.x, 0, c.point.z - from.z});
      EXPECT_LT(AngleBetween(forward, want), 1.0f);
    } else {
      EXPECT_GT(Dot(forward, kForward), 0.9999f) << "facing unchanged";
    }
  }
}

TEST_F(DemoPlayerTest, SingleShotsNeedANewPressAfterTwoPeriodsAndAutoFiresWhileHeld) {
  // 600 rounds a minute: a period of 0.1 s.
  InputFeed::KeyDown("left ctrl");  // "Fire1"
  Seconds(1.0f);
  EXPECT_EQ(alerts->alerts, 1) << "holding fires once in SEMI";
  InputFeed::KeyUp("left ctrl");
  Frames(1);
  InputFeed::KeyDown("left ctrl");
  Frames(2);
  InputFeed::KeyUp("left ctrl");
  Frames(1);
  EXPECT_EQ(alerts->alerts, 2);
  // A press within two periods of the last shot is lost; one after them fires.
  Seconds(0.1f);
  InputFeed::KeyDown("left ctrl");
  Frames(2);
  InputFeed::KeyUp("left ctrl");
  EXPECT_EQ(alerts->alerts, 2);
  Seconds(0.2f);
  InputFeed::KeyDown("left ctrl");
  Frames(2);
  InputFeed::KeyUp("left ctrl");
  EXPECT_EQ(alerts->alerts, 3);

  Seconds(0.5f);
  shooting->weaponMode = PlayerShooting::WeaponMode::AUTO;
  const int before = alerts->alerts;
  InputFeed::KeyDown("left ctrl");
  Seconds(1.0f);
  InputFeed::KeyUp("left ctrl");
  // One shot per period while held; each cycle waits for whole frames, so it may run up to two frames long.
  EXPECT_GE(alerts->alerts - before, static_cast<int>(1.0f / (0.1f + 2 * kFrame)));
  EXPECT_LE(alerts->alerts - before, 10);
  EXPECT_EQ(alerts->last, muzzle->transform().position()) << "the alert carries the shot's origin";
}

TEST_F(DemoPlayerTest, AShotHurtsWhatItHitsAndDrawsTheLaserToTheHitPoint) {
  MouseOver({0, 0, 10});  // aim ahead (the gun pitches down toward that floor point)
  Frames(2);
  SceneObject* target = World::Get().CreateObject("Target");
  target->layer = 12;
  shooting->shotMask = 1u << 12;  // not the floor, so a miss runs the full range
  target->transform().SetPosition({0, 1.3f, 6.5f});
  target->AddComponent<BoxCollider>()->size = {2, 4, 1};
  auto* targetHealth = target->AddComponent<SimplePlayerHealth>();
  Frames(1);
  shooting->Shoot();
  EXPECT_FLOAT_EQ(targetHealth->health, 100.0f - shooting->bulletDamage);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_NEAR(line->positions[1].z, 6.0f, 1e-3f) << "the target's front face";
  EXPECT_TRUE(line->enabled()) << "the laser shows for half a period";
  Seconds(0.06f);
  EXPECT_FALSE(line->enabled());

  // A miss draws the full range.
  World::Get().Destroy(target);
  Seconds(0.5f);
  shooting->Shoot();
  EXPECT_NEAR(Distance(line->positions[0], line->positions[1]), shooting->weaponRange, 1e-2f);
}

TEST_F(DemoPlayerTest, HealthAtExactlyZeroFadesOutOnceAndLoadsTheFirstScene) {
  World& w = World::Get();
  int loads = 0;
  w.SetBuildList({"First", "Range"});
  w.SetSceneBuilder([&loads](const std::string& name, ObjectBatch& batch, nlohmann::json&, std::string*) {
    ++loads;
    batch.Create(name + " root");
    return true;
  });
  SceneObject* canvas = w.CreateObject("Canvas");
  auto* health = player->AddComponent<SimplePlayerHealth>();
  health->canvas = canvas;
  Frames(1);
  health->TakeDamage({0, 0, 0}, {0, 0, 1}, 100.0f, nullptr, nullptr);
  EXPECT_FLOAT_EQ(health->health, 0.0f);
  Frames(1);
  EXPECT_TRUE(health->dead);
  EXPECT_FALSE(shooting->canShot) << "\"PlayerDead\" silenced the gun";
  Seconds(0.6f);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_EQ(cam->cullingMask, 0u);
  EXPECT_EQ(loads, 0);
  Seconds(1.0f);
  EXPECT_EQ(loads, 1) << "the fade-out loads the first scene once";
  EXPECT_EQ(w.activeSceneName(), "First");
  AudioListener::SetPause(false);
}

TEST(SimplePlayerHealthText, PlainDecimal) {
  struct Case {
    float health;
    const char* text;
  };
  const Case cases[] = {{100.0f, "100"}, {99.5f, "99.5"}, {12.25f, "12.25"}, {0.1f, "0.1"}};
  for (const Case& c : cases) EXPECT_EQ(SimplePlayerHealth::HealthText(c.health), c.text);
}

}  // namespace
