// The aim assist, the target lock and the aim pose inside the soldier's weapon behaviour: a real soldier
// (controller, skeleton, behaviours) with a rifle in hand, the orbit camera, enemies and walls. The pull in
// every frame and the player's strength setting, the lock on "OnEnemyKilled", and aiming into a wall.
#include <gtest/gtest.h>

#include <string>

#include "combat/AimAssist.h"
#include "combat/AimBehaviour.h"
#include "combat/AimPose.h"
#include "combat/InteractiveWeapon.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "enemies/Enemy.h"
#include "movement/PointToPointCover.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/CoverBehaviour.h"
#include "tests/support/GameWorld.h"
#include "tests/support/StoreWorld.h"

using namespace peek;

namespace {

constexpr float kAimFrame = 1.0f / 60.0f;
constexpr int kAimEnemyLayer = 10;
const Vec3 kLongGuard(0, 0, 40);

class ShootAimTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(peek::testing::StartStoreWorld()); }
  void TearDown() override { peek::testing::EndStoreWorld(); }

  // The soldier at the origin facing +Z, the camera orbiting it, a LONG rifle in hand.
  void Build() {
    World& w = World::Get();
    ObjectBatch batch;
    SceneObject* camObj = batch.Create("Main Camera");
    camObj->AddComponent<Camera>();
    cam = camObj->AddComponent<ThirdPersonOrbitCam>();
    player = batch.Create("Player");
    player->tag = "Player";
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    anim = player->AddComponent<Animator>();
    anim->SetController("anim/soldier.json");
    auto* manager = player->AddComponent<BasicBehaviour>();
    manager->playerCamera = camObj;
    aim = player->AddComponent<AimBehaviour>();
    player->AddComponent<CoverBehaviour>();
    shoot = player->AddComponent<ShootBehaviour>();
    shoot->organicMask = 1u << kAimEnemyLayer;
    shoot->armsRotation = 30.0f;  // a bend that cannot be mistaken for the animation's pose
    shoot->LeftArmLongGuard = kLongGuard;
    shoot->shotErrorRate = 0.0f;
    player->AddComponent<PointToPointCover>();
    cam->player = player;
    rifle = batch.Create("Rifle");
    rifle->SetActive(false);
    auto* item = rifle->AddComponent<InteractiveWeapon>();
    item->label = "Rifle";
    item->type = InteractiveWeapon::WeaponType::LONG;
    item->mode = InteractiveWeapon::WeaponMode::AUTO;
    item->fireRate = 0.1f;
    item->mag = 30;
    item->totalBullets = 90;
    batch.Create("Body", rifle)->AddComponent<BoxCollider>();
    batch.Create("muzzle", rifle);
    w.Commit(batch);
    w.Step(kAimFrame);  // start-up of every behaviour
    rifle->SetActive(true);
    ASSERT_TRUE(shoot->AddWeapon(item));
    w.Step(kAimFrame);
    weapon = item;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(kAimFrame);
  }
  Enemy* MakeEnemy(Vec3 at) {
    SceneObject* o = World::Get().CreateObject("Enemy");
    o->layer = kAimEnemyLayer;
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    Enemy* e = o->AddComponent<Enemy>();
    e->SetEnabled(false);  // its own fight is not under test
    return e;
  }
  SceneObject* MakeWall(Vec3 at, Vec3 size) {
    SceneObject* wall = World::Get().CreateObject("Wall");
    wall->transform().SetPosition(at);
    wall->AddComponent<BoxCollider>()->size = size;
    return wall;
  }

  SceneObject* player = nullptr;
  SceneObject* rifle = nullptr;
  Animator* anim = nullptr;
  AimBehaviour* aim = nullptr;
  ShootBehaviour* shoot = nullptr;
  InteractiveWeapon* weapon = nullptr;
  ThirdPersonOrbitCam* cam = nullptr;
};

TEST_F(ShootAimTest, EveryFrameThePullFollowsThePlayersStrengthSetting) {
  // Degrees of yaw turned toward an enemy a few degrees right of the view, over a quarter second.
  auto turned = [&](int setting) {
    if (setting >= 0) PreferenceStore::Main().SetInt(AimAssist::kStrengthKey, setting);
    Build();
    MakeEnemy({2.2f, 0, 20});
    const float h = cam->angleH;
    Frames(15);
    const float t = cam->angleH - h;
    World::Reset();
    peek::testing::StartGameWorld();
    PreferenceStore::Main().DeleteAll();
    return t;
  };
  const float unset = turned(-1), off = turned(0), low = turned(1), normal = turned(2), high = turned(3);
  EXPECT_GT(unset, 1.0f) << "the default pulls";
  EXPECT_FLOAT_EQ(normal, unset) << "2 is the default";
  EXPECT_EQ(off, 0.0f);
  EXPECT_GT(low, 0.0f);
  EXPECT_LT(low, normal);
  EXPECT_GT(high, normal);
}

TEST_F(ShootAimTest, AKillSwingsTheCameraOntoTheNextEnemyAndNothingHappensWithoutOne) {
  Build();
  World& w = World::Get();
  const std::size_t idle = w.RunningRoutines();
  w.SendMessage(*player, "OnEnemyKilled");
  EXPECT_EQ(w.RunningRoutines(), idle) << "no enemy in the tube: no swing";

  Enemy* next = MakeEnemy({2.5f, 0, 12});
  Frames(1);
  Transform& view = cam->transform();
  const Vec3 from = view.position();
  w.SendMessage(*player, "OnEnemyKilled");
  EXPECT_EQ(w.RunningRoutines(), idle + 1);
  int frames = 0;
  while (w.RunningRoutines() > idle && frames < 30) {
    Frames(1);
    ++frames;
  }
  EXPECT_LE(frames, 13) << "0.2 s, then the last write";
  // The camera looked straight at the enemy when the swing ended (the orbit takes the view back after).
  EXPECT_GT(Dot(view.forward(), Normalized(next->transform().position() - from)), 0.9999f);
}

TEST_F(ShootAimTest, AimingIntoAWallLowersTheWeaponAndForbidsFiring) {
  struct Case {
    const char* what;
    bool wall;
    bool armed;
  } cases[] = {{"open view", false, true}, {"wall in front of the neck", true, true}, {"unarmed", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    if (c.wall) MakeWall({0, 1.5f, 0.55f}, {3, 3, 0.1f});
    if (!c.armed) shoot->ChangeWeapon(shoot->activeWeapon, 0);
    Frames(2);
    const int rounds = weapon->mag;
    aim->aim = true;
    Frames(30);
    ASSERT_TRUE(shoot->isAiming);
    const bool blocked = c.wall && c.armed;
    EXPECT_EQ(shoot->isAimBlocked, blocked);
    EXPECT_EQ(anim->GetBool("BlockedAim"), blocked);
    EXPECT_EQ(weapon->mag < rounds, !c.wall && c.armed) << "rounds fired";

    const AimPose::Rig rig = AimPose::SetUpRig(*anim, player->transform());
    const Quat bend = AimPose::ChestBend(AimPose::PitchOf(cam->transform().forward()), shoot->armsRotation, true,
                                         player->transform().rotation());
    const Quat bent = bend * rig.spine->rotation() * Euler(shoot->initialChestRotation);
    EXPECT_EQ(AngleBetween(rig.chest->rotation(), bent) < 1.0f, !c.wall && c.armed) << "chest bent with the view";
    if (blocked) {
      // The lowered weapon: the guard of a LONG weapon on top of the pose the animation gave the arm.
      const Vec3 before = rig.leftArm->localEulerAngles();
      shoot->isAimBlocked = false;  // what the after-update step would see without the wall
      shoot->OnLateUpdate();
      EXPECT_LT(AngleBetween(rig.leftArm->localRotation(), Euler(before)), 0.01f) << "no guard while aiming freely";
      shoot->isAimBlocked = true;
      shoot->OnLateUpdate();
      EXPECT_LT(AngleBetween(rig.leftArm->localRotation(), Euler(before + kLongGuard)), 0.01f);
    }
    World::Reset();
    peek::testing::StartGameWorld();
  }
}

}  // namespace
