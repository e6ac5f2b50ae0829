// States that name a clip of the character's model play it on the bones, stretched over the state's pass;
// the bones take the model's proportions; a skinned mesh follows the bones, including corrections made
// after the pose; a clip the model lacks is reported once and the state's pose stands in.
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/HumanSkeleton.h"
#include "platform/core/Log.h"
#include "platform/math/Rotation.h"
#include "platform/model/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/anim/AnimTestController.h"

namespace peek {
namespace {

using testing_anim::AnimFixture;

constexpr const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "float"}],
  "layers": [{"name": "Base", "states": [
      {"name": "Idle", "clip": "idle", "duration": 2.5},
      {"name": "Run", "clip": "run", "duration": 1.4,
       "transitions": []},
      {"name": "Odd", "clip": "cartwheel", "pose": "crouch", "duration": 1}]},
    {"name": "Arms", "states": [{"name": "Empty"}, {"name": "Aim", "clip": "aim", "duration": 1}]}]})";

class ClipPlayback : public AnimFixture {
protected:
  void SetUp() override {
    AnimFixture::SetUp();
    Log::SetConsoleEcho(false);  // the state with a missing clip is reported in every test
    Model::ClearCache();
    HumanSkeleton::ClearCache();
    anim = MakeAnimator(kController, "skeletons/humanoid.json");
    anim->model = "models/soldier.gltf";
    log = std::make_unique<LogCapture>();  // from the animator's preparation on, which looks its clips up
    anim->OnCreate();
    model = Model::Load("models/soldier.gltf", &HumanSkeleton::Load("skeletons/humanoid.json")->roles);
    ASSERT_NE(model, nullptr);
  }
  void TearDown() override {
    log.reset();
    Model::ClearCache();
    Log::SetConsoleEcho(true);
    AnimFixture::TearDown();
  }
  // The clip's rotation of a role at a normalised time of a state of `passSeconds`.
  Quat ClipRotation(const char* clipName, HumanBone role, float normalized) const {
    const AnimationClip* clip = model->FindClip(clipName);
    std::array<Quat, kHumanBoneCount> rot;
    rot.fill(kIdentity);
    std::uint32_t mask = 0;
    clip->Sample(normalized * clip->duration, rot, &mask, nullptr, nullptr);
    return rot[static_cast<int>(role)];
  }
  Animator* anim = nullptr;
  std::shared_ptr<const Model> model;
  std::unique_ptr<LogCapture> log;  // lines reported since the animator was prepared
};

TEST_F(ClipPlayback, BonesTakeTheModelsProportions) {
  for (HumanBone role : {HumanBone::Hips, HumanBone::LeftUpperArm, HumanBone::RightLowerLeg, HumanBone::Head}) {
    const ModelJoint* j = model->JointFor(role);
    ASSERT_NE(j, nullptr);
    EXPECT_NEAR(glm::length(anim->GetBoneTransform(role)->localPosition() - j->restPosition), 0.0f, 1e-5f)
        << HumanBoneName(role);
  }
  EXPECT_GT(anim->GetBoneTransform(HumanBone::RightHand)->position().x, 0.1f);  // the right hand is on +X
}

TEST_F(ClipPlayback, StatesPlayTheirClipsStretchedOverThePass) {
  anim->Play("Run");
  // 0.35 s into a 1.4 s pass is a quarter of the clip, whatever the clip's own length.
  Run(1, 0.35f);
  struct Case {
    HumanBone role;
  } cases[] = {{HumanBone::LeftUpperLeg}, {HumanBone::RightLowerLeg}, {HumanBone::Spine}, {HumanBone::LeftUpperArm}};
  for (const Case& c : cases) {
    const Quat want = ClipRotation("run", c.role, 0.25f);
    EXPECT_LT(AngleBetween(anim->GetBoneTransform(c.role)->localRotation(), want), 0.5f) << HumanBoneName(c.role);
  }
  // A quarter of the stride swings the legs apart: the clip is really moving them.
  EXPECT_GT(AngleBetween(anim->GetBoneTransform(HumanBone::LeftUpperLeg)->localRotation(),
                         anim->GetBoneTransform(HumanBone::RightUpperLeg)->localRotation()),
            40.0f);
}

TEST_F(ClipPlayback, UpperLayerClipsMoveOnlyTheirBones) {
  anim->Play("Run");
  anim->Play("Aim", 1);
  Run(1, 0.35f);
  // The arms aim, the legs keep running.
  EXPECT_LT(AngleBetween(anim->GetBoneTransform(HumanBone::RightUpperArm)->localRotation(),
                         ClipRotation("aim", HumanBone::RightUpperArm, 0.35f)),
            0.5f);
  EXPECT_LT(AngleBetween(anim->GetBoneTransform(HumanBone::LeftUpperLeg)->localRotation(),
                         ClipRotation("run", HumanBone::LeftUpperLeg, 0.25f)),
            0.5f);
}

TEST_F(ClipPlayback, AMissingClipIsReportedOnceAndThePoseStandsIn) {
  anim->Play("Odd");
  Run(5);
  EXPECT_EQ(log->Count("has no clip \"cartwheel\""), 1);
  // The crouch pose lowers the hips.
  EXPECT_LT(anim->GetBoneTransform(HumanBone::Hips)->localPosition().y, model->JointFor(HumanBone::Hips)->restPosition.y - 0.2f);
}

TEST_F(ClipPlayback, TheSkinFollowsTheBonesAndLaterCorrections) {
  auto* skin = character->AddComponent<SkinnedMeshRenderer>();
  skin->model = "models/soldier.gltf";
  Run(1);
  std::vector<Mat4> joints;
  ASSERT_TRUE(skin->AppendSkin(joints));
  ASSERT_EQ(joints.size(), model->joints.size());
  const auto head = static_cast<std::size_t>(model->roleJoint[static_cast<int>(HumanBone::Head)]);
  // A vertex at the head's bind position lands where the head bone is now.
  const Vec3 bindHead = Vec3(glm::inverse(model->joints[head].inverseBind)[3]);
  const Vec3 skinned = Vec3(joints[head] * Vec4(bindHead, 1.0f));
  EXPECT_NEAR(glm::length(skinned - anim->GetBoneTransform(HumanBone::Head)->position()), 0.0f, 1e-4f);
  // Turning the chest after the pose (as the aim code does) carries the head with it.
  anim->GetBoneTransform(HumanBone::Chest)->SetLocalRotation(Euler(30, 0, 0));
  joints.clear();
  ASSERT_TRUE(skin->AppendSkin(joints));
  const Vec3 moved = Vec3(joints[head] * Vec4(bindHead, 1.0f));
  EXPECT_GT(glm::length(moved - skinned), 0.1f);
  EXPECT_NEAR(glm::length(moved - anim->GetBoneTransform(HumanBone::Head)->position()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace peek
