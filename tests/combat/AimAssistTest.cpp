// The aim assist: which enemy the search picks (query order, one judgement per enemy, ties, aim points),
// the pull of the two orbit angles (the short way round, a full jump when strength x frame time >= 1, the
// weaker pull while dragging), the target-lock swing ending exactly on its goal, and the strength setting.
#include "combat/AimAssist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/ThirdPersonOrbitCam.h"
#include "enemies/Enemy.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

constexpr int kAssistEnemyLayer = 8;
constexpr LayerMask kAssistMask = 1u << kAssistEnemyLayer;

class AimAssistTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    camera = World::Get().CreateObject("Camera");  // at the origin looking along +Z
  }
  void TearDown() override { World::Reset(); }

  // An enemy standing at `at` (a capsule on the enemy layer), with an aim bone 1.5 m up when `withSpine`.
  // Its own behaviour is off: only its presence matters here.
  Enemy* MakeEnemy(const std::string& name, Vec3 at, bool withSpine = true) {
    SceneObject* o = World::Get().CreateObject(name);
    o->layer = kAssistEnemyLayer;
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    Enemy* e = o->AddComponent<Enemy>();
    e->SetEnabled(false);
    if (withSpine) {
      SceneObject* spine = World::Get().CreateObject("Spine", o);
      spine->transform().SetLocalPosition({0, 1.5f, 0});
      e->spineOrWeapon = spine;
    }
    return e;
  }
  Transform* Closest() { return AimAssist::ClosestEnemyToCrosshair(camera->transform(), 3.0f, kAssistMask, scratch); }

  SceneObject* camera = nullptr;
  std::vector<AimAssist::Candidate> scratch;
};

TEST_F(AimAssistTest, TheSearchPicksTheEnemyNearestTheCrosshairInsideTheTube) {
  struct Case {
    const char* what;
    std::vector<Vec3> enemies;  // positions; the first is "A", the second "B"
    bool spines;
    int expected;  // index of the enemy picked, -1: none
  } cases[] = {
      {"nothing in the tube", {{5, 0, 20}, {-4, 0, 60}}, true, -1},
      {"beyond the search length", {{0, 0, 110}}, true, -1},
      {"the smaller angle wins over the shorter distance", {{2, 0, 10}, {1, 0, 40}}, true, 1},
      {"one in the tube, one outside", {{8, 0, 10}, {2, 0, 30}}, true, 1},
      {"without an aim bone, its own position", {{1, 0, 20}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Enemy*> made;
    for (std::size_t i = 0; i < c.enemies.size(); ++i)
      made.push_back(MakeEnemy("Enemy " + std::to_string(i), c.enemies[i], c.spines));
    Transform* got = Closest();
    if (c.expected < 0) {
      EXPECT_EQ(got, nullptr);
    } else {
      Enemy* e = made[c.expected];
      EXPECT_EQ(got, c.spines ? &e->spineOrWeapon->transform() : &e->transform());
    }
    for (Enemy* e : made) World::Get().DestroyImmediate(&e->owner());
  }
}

TEST_F(AimAssistTest, AnEnemyHitOnSeveralCollidersIsOneCandidateAndOtherBodiesAreNone) {
  Enemy* e = MakeEnemy("Enemy", {0.5f, 0, 15});
  SceneObject* head = World::Get().CreateObject("Head", &e->owner());
  head->layer = kAssistEnemyLayer;
  head->transform().SetLocalPosition({0, 1.7f, 0});
  head->AddComponent<SphereCollider>()->radius = 0.2f;
  SceneObject* crate = World::Get().CreateObject("Crate");  // on the searched layer, but no enemy
  crate->layer = kAssistEnemyLayer;
  crate->transform().SetPosition({0, 0, 8});
  crate->AddComponent<BoxCollider>()->size = {1, 1, 1};

  AimAssist::FindCandidates({0, 0, 0}, {0, 0, 1}, 3.0f, kAssistMask, scratch);
  ASSERT_EQ(scratch.size(), 3u);
  EXPECT_EQ(scratch[0].enemy, nullptr) << "the crate comes first by distance";
  EXPECT_EQ(scratch[1].enemy, e);
  EXPECT_EQ(scratch[2].enemy, e);
  EXPECT_EQ(scratch[1].aimPoint, &e->spineOrWeapon->transform());
  EXPECT_EQ(Closest(), &e->spineOrWeapon->transform());
}

// The choice over candidate lists as the query reports them.
TEST_F(AimAssistTest, EachEnemyIsJudgedOnItsFirstHitAndTiesGoToTheFirst) {
  World& w = World::Get();
  auto point = [&](Vec3 p) {
    SceneObject* o = w.CreateObject("Point");
    o->transform().SetPosition(p);
    return &o->transform();
  };
  Transform* left = point({-1, 0, 10});
  Transform* right = point({1, 0, 10});  // exactly the same angle as left
  Transform* wide = point({3, 0, 10});
  Transform* ahead = point({0, 0, 10});
  Enemy* a = w.CreateObject("A")->AddComponent<Enemy>();
  Enemy* b = w.CreateObject("B")->AddComponent<Enemy>();
  using C = AimAssist::Candidate;
  struct Case {
    const char* what;
    std::vector<C> candidates;
    Transform* expected;
  } cases[] = {
      {"none", {}, nullptr},
      {"only bodies that are no enemy", {{nullptr, ahead}, {nullptr, left}}, nullptr},
      {"a tie goes to the first in query order", {{a, left}, {b, right}}, left},
      {"the same tie the other way", {{b, right}, {a, left}}, right},
      {"a later hit of an enemy already judged is skipped", {{a, wide}, {b, right}, {a, ahead}}, right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AimAssist::ClosestAimPoint(c.candidates, {0, 0, 0}, {0, 0, 1}), c.expected);
  }
}

TEST_F(AimAssistTest, ThePullTurnsBothAnglesTheShortWayByStrengthTimesFrameTime) {
  struct Case {
    const char* what;
    AimAssist::OrbitAngles from;
    Vec3 target;  // the camera is at the origin
    float strength, dt;
    float angleH, angleV;
  } cases[] = {
      // Yaw 45 (+0.5) and level: strength 5 over a 0.2 s frame is a full jump.
      {"strength x frame time = 1 jumps onto the target", {0, 0}, {10, 0, 10}, 5, 0.2f, 45.5f, 0},
      {"strength x frame time > 1 jumps too", {0, 0}, {10, 0, 10}, 5, 0.5f, 45.5f, 0},
      {"a fifth of the way at 1 per second over 0.2 s", {0, 0}, {10, 0, 10}, 1, 0.2f, 9.1f, 0},
      // Yaw 190.5 from 0: the short way is -169.5; a tenth of it.
      {"190 degrees behind is reached through -170", {0, 0}, {-std::sin(10 * kDegToRad), 0, -std::cos(10 * kDegToRad)},
       1, 0.1f, -16.95f, 0},
      {"up 45 degrees counts as a positive vertical angle", {0, 0}, {0, 10, 10}, 5, 0.2f, 0.5f, 45},
      {"down 30 degrees from 10 up", {0, 10}, {0, -std::tan(30 * kDegToRad) * 10, 10}, 5, 0.2f, 0.5f, -30},
      {"from 350 to 45.5 goes up through 360", {350, 0}, {10, 0, 10}, 2.5f, 0.2f, 350 + 0.5f * 55.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = AimAssist::Pull(c.from, {0, 0, 0}, c.target, c.strength, c.dt);
    EXPECT_NEAR(got.angleH, c.angleH, 1e-3f);
    EXPECT_NEAR(got.angleV, c.angleV, 1e-3f);
  }
}

TEST_F(AimAssistTest, DraggingWeakensThePullAndTheSettingScalesIt) {
  Enemy* e = MakeEnemy("Enemy", {3, 0, 10});
  ThirdPersonOrbitCam* orbit = camera->AddComponent<ThirdPersonOrbitCam>();
  orbit->SetEnabled(false);  // it would place the camera itself
  const Transform& target = e->spineOrWeapon->transform();
  const float full = AimAssist::Pull({0, 0}, {0, 0, 0}, target.position(), 1, 1).angleH;  // the whole way
  struct Case {
    const char* what;
    bool dragging;
    float scale;
    float fraction;  // of the whole way, over one 1/60 s frame at strength 5
  } cases[] = {
      {"not dragging", false, 1, 5.0f / 60},
      {"dragging", true, 1, 1.0f / 60},
      {"not dragging, low", false, 0.5f, 2.5f / 60},
      {"dragging, high", true, 2, 2.0f / 60},
      {"off", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orbit->angleH = orbit->angleV = 0;
    orbit->playerIsRotatingCameraThisFrame = c.dragging;
    AimAssist::ApplyPull(*orbit, camera->transform(), target, 5.0f, c.scale, 1.0f / 60);
    EXPECT_NEAR(orbit->angleH, full * c.fraction, 1e-4f);
  }
}

TEST_F(AimAssistTest, TheLockSwingsOntoItsGoalAndEndsExactlyOnIt) {
  const Vec3 target(10, 2, 5);
  // The goal as the camera's transform keeps it.
  SceneObject* probe = World::Get().CreateObject("Probe");
  probe->transform().SetRotation(LookRotation(Normalized(target)));
  const Quat goal = probe->transform().rotation();
  for (float dt : {0.15f, 0.05f, 1.0f / 60}) {
    SCOPED_TRACE(dt);
    camera->transform().SetRotation(kIdentity);
    World& w = World::Get();
    w.Step(dt);  // a kill is heard during a frame: the routine starts with that frame's time
    Component* host = camera->AddComponent<ThirdPersonOrbitCam>();
    host->SetEnabled(false);
    host->StartRoutine(AimAssist::SmoothAim(camera, target));
    EXPECT_EQ(camera->transform().rotation(), kIdentity) << "the first write is the start";
    int frames = 0;
    float previous = 0;
    while (w.RunningRoutines() > 0 && frames < 100) {
      w.Step(dt);
      ++frames;
      const float turned = AngleBetween(kIdentity, camera->transform().rotation());
      EXPECT_GE(turned, previous - 1e-3f) << "the swing never turns back";
      previous = turned;
    }
    EXPECT_EQ(camera->transform().rotation(), goal) << "exactly the goal";
    EXPECT_GE(frames * dt, 0.2f - 1e-4f) << "about 0.2 s";
    EXPECT_LE(frames * dt, 0.2f + dt + 1e-4f) << "and one frame at most";
    World::Get().Destroy(host);
    w.Step(dt);
  }
}

TEST_F(AimAssistTest, TheLockEndsQuietlyWhenTheCameraIsGone) {
  SceneObject* host = World::Get().CreateObject("Player");
  auto* c = host->AddComponent<ThirdPersonOrbitCam>();
  c->SetEnabled(false);
  c->StartRoutine(AimAssist::SmoothAim(camera, {0, 0, 10}));
  World::Get().DestroyImmediate(camera);
  World::Get().Step(0.05f);
  EXPECT_EQ(World::Get().RunningRoutines(), 0u);
}

TEST_F(AimAssistTest, TheStoredStrengthIsReadWithItsDefaultAndBadValuesAreRefusedOnce) {
  PreferenceStore& store = PreferenceStore::Main();
  store.Close();
  ASSERT_TRUE(store.Open(":memory:"));
  EXPECT_EQ(AimAssist::StoredStrength(), AimAssist::kDefaultStrength) << "absent";
  struct Case {
    int stored, read;
    float scale;
  } cases[] = {{0, 0, 0}, {1, 1, 0.5f}, {2, 2, 1}, {3, 3, 2}, {4, 2, 1}, {-1, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store.SetInt(AimAssist::kStrengthKey, c.stored);
    LogCapture log;
    EXPECT_EQ(AimAssist::StoredStrength(), c.read);
    EXPECT_EQ(AimAssist::StoredStrength(), c.read);
    EXPECT_FLOAT_EQ(AimAssist::StrengthScale(AimAssist::StoredStrength()), c.scale);
    EXPECT_LE(log.CountLevel(LogLevel::Error), 1) << "one line, not one per read";
  }
  store.SetInt(AimAssist::kStrengthKey, 9);
  LogCapture log;
  AimAssist::StoredStrength();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"aimAssistStrength\" is 9"));
  store.Close();
}

}  // namespace
