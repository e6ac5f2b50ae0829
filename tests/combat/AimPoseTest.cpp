// The aim pose: the bones it takes from a skeleton (the extra-bone and no-neck cases), the spine held to the
// heading and the chest bent with the camera whatever the animation did, the LONG weapon's extra bend, the
// blocked-aim sweep in front of the neck, and which arm correction each situation gets.
#include "combat/AimPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanSkeleton.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempContent.h"

using namespace peek;
using AimPose::ArmCorrection;

namespace {

// Skeletons as content writes them; "extra" hangs the spine from a bone between the hips and the spine
// (no role of its own, so the test builds it), "noneck" has no neck bone.
std::string SkeletonJson(const std::string& kind) {
  const std::string spine = kind == "extra" ? "Hips/Extra/Spine" : "Hips/Spine";
  std::string s = R"({"bones": [{"role": "hips", "path": "Hips", "position": [0, 0.95, 0]},)";
  s += R"({"role": "spine", "path": ")" + spine + R"(", "position": [0, 0.1, 0]},)";
  s += R"({"role": "chest", "path": ")" + spine + R"(/Chest", "position": [0, 0.15, 0], "rotation": [5, 0, 0]},)";
  if (kind != "noneck") s += R"({"role": "neck", "path": ")" + spine + R"(/Chest/Neck", "position": [0, 0.2, 0]},)";
  const std::string head = spine + (kind != "noneck" ? "/Chest/Neck/Head" : "/Chest/Head");
  s += R"({"role": "head", "path": ")" + head + R"(", "position": [0, 0.3, 0]},)";
  s += R"({"role": "leftUpperArm", "path": ")" + spine + R"(/Chest/LeftUpperArm", "position": [-0.18, 0.15, 0]},)";
  s += R"({"role": "rightHand", "path": ")" + spine + R"(/Chest/RightHand", "position": [0.3, 0.0, 0.4]}]})";
  return s;
}

class AimPoseTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();  // with the game's own content, then the skeletons of this test
    content = std::make_unique<peek::testing::TempContent>("aimpose");
    HumanSkeleton::ClearCache();
    for (const char* kind : {"plain", "extra", "noneck"})
      content->Write(std::string("skeletons/") + kind + ".json", SkeletonJson(kind));
  }
  void TearDown() override {
    HumanSkeleton::ClearCache();
    World::Reset();
    content.reset();
  }

  // A soldier at `at`, turned by `yaw`, whose bones come from the skeleton `kind`.
  SceneObject* MakeSoldier(const std::string& kind, Vec3 at = {0, 0, 0}, float yaw = 0) {
    ObjectBatch batch;
    SceneObject* s = batch.Create("Soldier");
    s->transform().SetPosition(at);
    s->transform().SetEulerAngles({0, yaw, 0});
    if (kind == "extra") {
      // Hips/Extra must exist before the skeleton builds Hips/Extra/Spine under it.
      SceneObject* hips = batch.Create("Hips", s);
      hips->transform().SetLocalPosition({0, 0.95f, 0});
      hips->transform().SetLocalEulerAngles({0, 10, 0});
      SceneObject* extra = batch.Create("Extra", hips);
      extra->transform().SetLocalEulerAngles({3, 0, 0});
    }
    anim = s->AddComponent<Animator>();
    anim->skeleton = "skeletons/" + kind + ".json";
    World::Get().Commit(batch);
    return s;
  }

  std::unique_ptr<peek::testing::TempContent> content;
  Animator* anim = nullptr;
};

TEST_F(AimPoseTest, TheRigTakesTheBonesThatReallyCarryTheSpine) {
  struct Case {
    const char* kind;
    const char* hips;  // name of the bone taken as hips
    const char* root;  // name of the root above it
    Vec3 rootRotation;
    const char* neck;
  } cases[] = {
      {"plain", "Hips", "Soldier", {0, 0, 0}, "Neck"},
      {"extra", "Extra", "Hips", {0, 10, 0}, "Neck"},
      {"noneck", "Hips", "Soldier", {0, 0, 0}, "Chest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SceneObject* soldier = MakeSoldier(c.kind, {2, 0, 1}, 0);
    const AimPose::Rig rig = AimPose::SetUpRig(*anim, soldier->transform());
    ASSERT_TRUE(rig.complete());
    EXPECT_EQ(rig.hips->owner().name, c.hips);
    EXPECT_EQ(rig.root->owner().name, c.root);
    EXPECT_EQ(rig.spine->parent(), rig.hips);
    EXPECT_NEAR(Distance(rig.initialRootRotation, c.rootRotation), 0.0f, 1e-3f);
    EXPECT_EQ(rig.neck->owner().name, c.neck);
    EXPECT_NEAR(Distance(rig.initialChestRotation, Vec3(5, 0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(Distance(rig.castRelativeOrigin, rig.neck->position() - soldier->transform().position()), 0.0f, 1e-5f);
    EXPECT_NEAR(rig.distToHand, 1.5f * Distance(rig.rightHand->position(), rig.neck->position()), 1e-5f);
    World::Get().DestroyImmediate(soldier);
  }
}

// Whatever the animation did to the hips, the spine ends up at yaw x R x H x S in the world and the chest at
// bend x spine x C; the chest bends down with the camera's pitch plus armsRotation.
TEST_F(AimPoseTest, TheBendHoldsTheSpineToTheHeadingAndTiltsTheChestWithTheCamera) {
  struct Case {
    const char* kind;
    float yaw;
    Vec3 animatedHips;  // local Euler degrees the animation gave the hips this frame
    float cameraDown;   // degrees the camera looks down
  } cases[] = {
      {"plain", 0, {0, 0, 0}, 0},
      {"plain", 30, {12, -20, 6}, 15},
      {"extra", -75, {-8, 40, 0}, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " yaw " + std::to_string(c.yaw));
    SceneObject* soldier = MakeSoldier(c.kind, {0, 0, 0}, c.yaw);
    const Transform& me = soldier->transform();
    const AimPose::Rig rig = AimPose::SetUpRig(*anim, me);
    ASSERT_TRUE(rig.complete());
    rig.hips->SetLocalEulerAngles(c.animatedHips);
    const Vec3 cameraForward = Euler(c.cameraDown, c.yaw, 0) * kForward;
    AimPose::Bend(rig, me, cameraForward, 8.0f, false);

    const Quat spineWanted = Euler(0, me.eulerAngles().y, 0) * Euler(rig.initialRootRotation) *
                             Euler(rig.initialHipsRotation) * Euler(rig.initialSpineRotation);
    EXPECT_LT(AngleBetween(rig.spine->rotation(), spineWanted), 0.05f);
    const Quat chestWanted = AngleAxis(AimPose::PitchOf(cameraForward) + 8.0f, me.right()) * rig.spine->rotation() *
                             Euler(rig.initialChestRotation);
    EXPECT_LT(AngleBetween(rig.chest->rotation(), chestWanted), 0.05f);
    World::Get().DestroyImmediate(soldier);
  }
}

TEST_F(AimPoseTest, ALongWeaponBendsTheChestFurtherDownAndTurnsIt) {
  const Quat soldier = Euler(0, 40, 0);
  const Vec3 ahead = soldier * kForward;
  auto downAngle = [&](const Quat& q) { return std::asin(-(q * ahead).y) * kRadToDeg; };
  const Quat shortBend = AimPose::ChestBend(10.0f, 8.0f, false, soldier);
  EXPECT_NEAR(downAngle(shortBend), 18.0f, 1e-3f) << "pitch plus armsRotation";
  EXPECT_NEAR(Dot(shortBend * ahead, soldier * kRight), 0.0f, 1e-5f) << "no turn";
  const Quat longBend = AimPose::ChestBend(10.0f, 8.0f, true, soldier);
  // Without the turn, 9 degrees more; the turn about the soldier's up axis comes on top.
  EXPECT_NEAR(AngleBetween(longBend, shortBend * AngleAxis(9.0f, soldier * kRight) * AngleAxis(20.0f, soldier * kUp)),
              0.0f, 0.05f);
  EXPECT_GT(downAngle(longBend), 18.0f);
  EXPECT_GT(Dot(longBend * ahead, soldier * kRight), 0.2f) << "turned to the right";
}

TEST_F(AimPoseTest, OnlyAWallCloserThanTheHandBlocksTheAim) {
  struct Case {
    const char* what;
    float wallZ;        // near face of a wall ahead; < 0: no wall
    bool onSoldier;     // the collider belongs to the soldier's own object
    bool ignoreRaycast; // the wall is on the "Ignore Raycast" layer
    bool blocked;
  } cases[] = {
      {"open view", -1, false, false, false},
      {"wall closer than distToHand - 0.1", 0.5f, false, false, true},
      {"wall just beyond the sweep", 0.95f, false, false, false},
      {"only the soldier's own collider", 0.5f, true, false, false},
      {"a wall the ray casts ignore", 0.5f, false, true, false},
  };
  const float distToHand = 0.9f;  // the sweep reaches 0.8 m, and 0.1 m further with its radius
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World& w = World::Get();
    SceneObject* soldier = w.CreateObject("Soldier");
    auto* capsule = soldier->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    SceneObject* wall = nullptr;
    if (c.wallZ >= 0) {
      if (c.onSoldier) {
        auto* box = soldier->AddComponent<BoxCollider>();
        box->center = {0, 1.6f, c.wallZ + 0.1f};
        box->size = {1, 1, 0.2f};
      } else {
        wall = w.CreateObject("Wall");
        wall->transform().SetPosition({0, 1.6f, c.wallZ + 0.1f});
        wall->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
        if (c.ignoreRaycast) wall->layer = kIgnoreRaycastLayer;
      }
    }
    EXPECT_EQ(AimPose::IsAimBlocked({0, 1.6f, 0}, {0, 0, 1}, distToHand, soldier->transform()), c.blocked);
    w.DestroyImmediate(soldier);
    if (wall) w.DestroyImmediate(wall);
  }
}

TEST_F(AimPoseTest, EachSituationGetsItsArmCorrection) {
  constexpr int kNone = 0, kShort = 1, kLong = 2;
  struct Case {
    const char* what;
    bool aiming, blocked, cover;
    float crouch;
    int type;
    ArmCorrection expected;
  } cases[] = {
      {"aiming unarmed", true, false, false, 0, kNone, ArmCorrection::None},
      {"aiming SHORT", true, false, false, 0, kShort, ArmCorrection::LeftArmShortAim},
      {"aiming LONG", true, false, false, 0, kLong, ArmCorrection::None},
      {"not aiming LONG", false, false, false, 0, kLong, ArmCorrection::LeftArmLongGuard},
      {"not aiming SHORT", false, false, false, 0, kShort, ArmCorrection::None},
      {"blocked LONG", true, true, false, 0, kLong, ArmCorrection::LeftArmLongGuard},
      {"blocked SHORT", true, true, false, 0, kShort, ArmCorrection::None},
      {"crouched in cover, not aiming, SHORT", false, false, true, 0.6f, kShort, ArmCorrection::RightHandCover},
      {"crouched in cover, not aiming, LONG", false, false, true, 0.6f, kLong, ArmCorrection::RightHandCover},
      {"crouched in cover, unarmed", false, false, true, 0.6f, kNone, ArmCorrection::RightHandCover},
      {"crouched in cover, blocked", true, true, true, 0.6f, kLong, ArmCorrection::RightHandCover},
      {"half crouched in cover", false, false, true, 0.5f, kLong, ArmCorrection::LeftArmLongGuard},
      {"crouched in cover, aiming SHORT", true, false, true, 0.6f, kShort, ArmCorrection::LeftArmShortAim},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AimPose::ChooseArmCorrection(c.aiming, c.blocked, c.cover, c.crouch, c.type), c.expected) << c.what;
}

TEST_F(AimPoseTest, ACorrectionMovesItsOwnBoneOnly) {
  const Vec3 shortAim(10, 0, 0), cover(0, 0, 25), longGuard(0, -15, 5);
  struct Case {
    ArmCorrection correction;
    bool handTurns, armTurns;
    Vec3 armAdded;
  } cases[] = {
      {ArmCorrection::None, false, false, {}},
      {ArmCorrection::RightHandCover, true, false, {}},
      {ArmCorrection::LeftArmShortAim, false, true, shortAim},
      {ArmCorrection::LeftArmLongGuard, false, true, longGuard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.correction));
    SceneObject* soldier = MakeSoldier("plain");
    const AimPose::Rig rig = AimPose::SetUpRig(*anim, soldier->transform());
    rig.rightHand->SetLocalEulerAngles({5, 10, 0});
    rig.leftArm->SetLocalEulerAngles({20, 0, 10});
    const Quat hand = rig.rightHand->localRotation(), arm = rig.leftArm->localRotation();
    AimPose::ApplyArmCorrection(rig, c.correction, shortAim, cover, longGuard);
    const Quat handWanted = c.handTurns ? hand * Euler(cover) : hand;
    EXPECT_LT(AngleBetween(rig.rightHand->localRotation(), handWanted), 0.01f) << "turned in its own axes";
    const Quat armWanted = c.armTurns ? Euler(Vec3(20, 0, 10) + c.armAdded) : arm;
    EXPECT_LT(AngleBetween(rig.leftArm->localRotation(), armWanted), 0.01f);
    World::Get().DestroyImmediate(soldier);
  }
}

}  // namespace
