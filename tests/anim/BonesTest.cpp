// Humanoid bones: built from the content skeleton and found by role; procedural poses rewrite them each
// frame before the IK pass and the after-update hooks; root motion and the body's movement velocity.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/HumanSkeleton.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Scalar.h"
#include "tests/anim/AnimTestController.h"

namespace peek {
namespace {

using testing_anim::AnimFixture;

constexpr const char* kSkeleton = "skeletons/humanoid.json";

constexpr const char* kPosed = R"({
  "parameters": [{"name": "Speed", "type": "float"}],
  "layers": [{"name": "Base", "ikPass": true, "states": [
      {"name": "Idle", "pose": "idle", "duration": 1},
      {"name": "Run", "pose": "run", "duration": 0.8, "rootSpeed": 1, "rootSpeedParameter": "Speed"}]},
    {"name": "Arms", "ikPass": true, "states": [{"name": "Aim", "pose": "aim"}]},
    {"name": "Plain", "states": [{"name": "Nothing"}]}]})";

// Records what the IK pass and the after-update hook see, and corrects bones the way game code does.
struct BoneFixer : Component {
  Animator* anim = nullptr;
  std::vector<int> ikLayers;
  Quat spineInLateUpdate = kIdentity;
  std::vector<Quat> handAfterFix;
  void OnIKPass(int layer) override {
    ikLayers.push_back(layer);
    anim->GetBoneTransform(HumanBone::Spine)->SetLocalRotation(Euler(0, 30, 0));
  }
  void OnLateUpdate() override {
    spineInLateUpdate = anim->GetBoneTransform(HumanBone::Spine)->localRotation();
    Transform* hand = anim->GetBoneTransform(HumanBone::RightHand);
    hand->Rotate(Vec3(10, 0, 0));  // relative: would pile up if the pose did not rewrite the bone
    handAfterFix.push_back(hand->localRotation());
  }
};

struct RootMotionTaker : Component {
  Animator* anim = nullptr;
  Vec3 taken{0.0f};
  void OnRootMotion() { taken += anim->deltaPosition(); }
  static void Describe(TypeBuilder<RootMotionTaker>& t) { t.Method("OnRootMotion", &RootMotionTaker::OnRootMotion); }
};

class AnimBones : public AnimFixture {};

TEST_F(AnimBones, ContentSkeletonBuildsBonesFoundByRole) {
  Animator* a = MakeAnimator(kPosed, kSkeleton);
  a->OnCreate();  // fields were set after AddComponent: build now, as content loading would
  Transform* hips = a->GetBoneTransform(HumanBone::Hips);
  Transform* spine = a->GetBoneTransform(HumanBone::Spine);
  Transform* foot = a->GetBoneTransform(HumanBone::LeftFoot);
  ASSERT_TRUE(hips && spine && foot);
  EXPECT_EQ(hips->parent(), &character->transform());
  EXPECT_EQ(spine->parent(), hips);
  EXPECT_EQ(foot->owner().name, "LeftFoot");
  EXPECT_EQ(foot->parent()->parent(), a->GetBoneTransform(HumanBone::LeftUpperLeg));
  EXPECT_LT(foot->position().y, 0.1f);  // standing on the ground
  EXPECT_GT(a->GetBoneTransform(HumanBone::Head)->position().y, 1.4f);
  EXPECT_LT(a->GetBoneTransform(HumanBone::LeftHand)->position().x, 0.0f);  // left is -X
  for (int r = 0; r < kHumanBoneCount; ++r) EXPECT_TRUE(a->GetBoneTransform(static_cast<HumanBone>(r))) << r;
}

TEST_F(AnimBones, AuthoredBonesAreKeptAndMissingOnesAdded) {
  SceneObject* hips = World::Get().CreateObject("Hips", character);
  hips->transform().SetLocalPosition(Vec3(0, 2, 0));
  Animator* a = MakeAnimator(kPosed, kSkeleton);
  a->OnCreate();
  EXPECT_EQ(a->GetBoneTransform(HumanBone::Hips), &hips->transform());
  EXPECT_EQ(hips->transform().localPosition(), Vec3(0, 2, 0));
  EXPECT_EQ(a->GetBoneTransform(HumanBone::Spine)->parent(), &hips->transform());
  EXPECT_EQ(character->transform().childCount(), 1);
}

TEST_F(AnimBones, DestroyedBoneReadsAsNone) {
  Animator* a = MakeAnimator(kPosed, kSkeleton);
  a->OnCreate();
  World::Get().Destroy(&a->GetBoneTransform(HumanBone::Head)->owner());
  Run(1);
  EXPECT_EQ(a->GetBoneTransform(HumanBone::Head), nullptr);
  EXPECT_NE(a->GetBoneTransform(HumanBone::Neck), nullptr);
}

TEST_F(AnimBones, IKPassRunsPerFlaggedLayerAfterThePoseAndBeforeLateUpdate) {
  Animator* a = MakeAnimator(kPosed, kSkeleton);
  a->OnCreate();
  auto* fixer = character->AddComponent<BoneFixer>();
  fixer->anim = a;
  Run(1);  // the first frame starts the component
  fixer->ikLayers.clear();
  fixer->handAfterFix.clear();
  Run(3);
  EXPECT_EQ(fixer->ikLayers, (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_LT(AngleBetween(fixer->spineInLateUpdate, Euler(0, 30, 0)), 0.01f);
  ASSERT_EQ(fixer->handAfterFix.size(), 3u);
  // The aim pose holds the hand still; each frame the pose rewrites it, so the +10 degrees never pile up.
  EXPECT_LT(AngleBetween(fixer->handAfterFix[0], fixer->handAfterFix[2]), 0.01f);
}

TEST_F(AnimBones, RunPoseLiftsAndPlantsTheFeet) {
  Animator* a = MakeAnimator(kPosed, kSkeleton);
  a->OnCreate();
  a->Play("Run");
  float low = 10.0f, high = -10.0f;
  for (int i = 0; i < 48; ++i) {
    Run(1, 1.0f / 60.0f);
    const float h = a->GetBoneTransform(HumanBone::LeftFoot)->position().y - character->transform().position().y;
    low = std::min(low, h);
    high = std::max(high, h);
  }
  EXPECT_LT(low, 0.11f);
  EXPECT_GT(high, 0.2f);
}

TEST_F(AnimBones, RootMotionMovesTheBodyAndVelocityFollows) {
  Animator* a = MakeAnimator(kPosed);
  a->applyRootMotion = true;
  a->Play("Run");
  a->SetFloat("Speed", 2.0f);
  character->transform().SetRotation(Euler(0, 90, 0));  // facing +X
  Run(10);
  EXPECT_NEAR(character->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(a->velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(a->velocity().z, 0.0f, 1e-3f);
}

TEST_F(AnimBones, RootMotionHandlerTakesTheMotionInstead) {
  RegisterComponent<RootMotionTaker>("RootMotionTaker");
  Animator* a = MakeAnimator(kPosed);
  a->applyRootMotion = true;
  auto* taker = character->AddComponent<RootMotionTaker>();
  taker->anim = a;
  a->Play("Run");
  a->SetFloat("Speed", 1.0f);
  Run(5);
  EXPECT_EQ(character->transform().position(), Vec3(0.0f));
  EXPECT_NEAR(taker->taken.z, 0.5f, 1e-4f);
}

TEST_F(AnimBones, VelocityIsTheBodyMovementOverTheFrame) {
  Animator* a = MakeAnimator(kPosed);
  for (int i = 1; i <= 3; ++i) {
    character->transform().SetPosition(Vec3(0, 0, 0.5f * i));  // moved by other code, e.g. a navigation agent
    Run(1);
  }
  EXPECT_NEAR(a->velocity().z, 5.0f, 1e-3f);
  Run(1);
  EXPECT_EQ(a->velocity(), Vec3(0.0f));
}

TEST(AnimSkeletonFile, BadSkeletonIsOneErrorLine) {
  EXPECT_EQ(HumanSkeleton::Load("skeletons/does_not_exist.json"), nullptr);
}

// Preparing ahead (what a scene load does for every animator, the asleep ones too) builds the bones of an
// inactive character; waking it later binds the same bones instead of building a second set.
TEST_F(AnimBones, PreparedAheadTheBonesAreBuiltOnceAndFoundOnWaking) {
  character->SetActive(false);
  Animator* a = MakeAnimator(kPosed, kSkeleton);
  a->Prepare();
  Transform* hips = a->GetBoneTransform(HumanBone::Hips);
  ASSERT_NE(hips, nullptr) << "bones exist before the character is active";
  auto countObjects = [&] {
    int n = 0;
    struct Walk {
      static void Run(const Transform& t, int& acc) {
        ++acc;
        for (const Transform* c : t.children()) Run(*c, acc);
      }
    };
    Walk::Run(character->transform(), n);
    return n;
  };
  const int built = countObjects();
  EXPECT_GT(built, 10);
  a->Prepare();
  character->SetActive(true);  // creation runs now
  Run(1);
  EXPECT_EQ(countObjects(), built) << "no second set of bones";
  EXPECT_EQ(a->GetBoneTransform(HumanBone::Hips), hips);
  EXPECT_NE(a->GetBoneTransform(HumanBone::LeftFoot), nullptr);
}

}  // namespace
}  // namespace peek
