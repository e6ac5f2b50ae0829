// Footsteps: the stance thresholds, no sound when still or slow except the landing, the rise test, the foot
// kept while airborne, and the clip draw that never repeats and never starts with clip 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "health/Footsteps.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

const char* const kClips[] = {"sounds/footstep1.wav", "sounds/footstep2.wav", "sounds/footstep3.wav",
                              "sounds/footstep4.wav"};

TEST(FootstepThreshold, FollowsCoverAimAndCrouch) {
  struct Case {
    bool cover, aim;
    float crouch, threshold;
  };
  const Case cases[] = {{false, false, 0.0f, 0.15f}, {false, false, 1.0f, 0.15f}, {true, false, 0.0f, 0.17f},
                        {true, false, 0.49f, 0.17f}, {true, false, 0.5f, 0.11f},  {true, true, 0.0f, 0.11f},
                        {false, true, 0.0f, 0.11f},  {false, true, 1.0f, 0.11f}};
  for (const Case& c : cases)
    EXPECT_EQ(Footsteps::StepThreshold(c.cover, c.aim, c.crouch), c.threshold)
        << "cover " << c.cover << " aim " << c.aim << " crouch " << c.crouch;
}

class FootstepsTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    Audio::ClearRecorded();
    Random::Seed(7);
    soldier = World::Get().CreateObject("Soldier");
    soldier->SetActive(false);  // creation runs on activation, once the fields are set
    anim = soldier->AddComponent<Animator>();
    anim->proceduralPoses = false;  // the test places the feet itself
    ASSERT_TRUE(anim->SetController("anim/soldier.json"));
    steps = soldier->AddComponent<Footsteps>();
    for (const char* c : kClips) steps->stepClips.push_back(ClipRef::FromPath(c));
    soldier->SetActive(true);
    ASSERT_TRUE(steps->lFoot && steps->rFoot) << "the skeleton's foot bones";
    anim->SetBool("Grounded", true);
    steps->grounded = true;
  }
  // One frame in which the body moves `speed` m/s along +Z and both feet sit `footHeight` above it.
  void Frame(float speed, float footHeight) {
    const float dt = 0.05f;
    soldier->transform().SetPosition(soldier->transform().position() + Vec3(0, 0, speed * dt));
    for (SceneObject* foot : {steps->lFoot.Get(), steps->rFoot.Get()}) {
      Vec3 p = foot->transform().position();
      p.y = soldier->transform().position().y + footHeight;
      foot->transform().SetPosition(p);
    }
    World::Get().Step(dt);
  }
  std::size_t Sounds() const { return Audio::Recorded().size(); }

  SceneObject* soldier = nullptr;
  Animator* anim = nullptr;
  Footsteps* steps = nullptr;
};

TEST_F(FootstepsTest, StillOrSlowPlaysNothingButTheLanding) {
  for (float speed : {0.0f, 1.0f, 1.5f}) {
    for (int i = 0; i < 10; ++i) Frame(speed, i % 2 ? 0.4f : 0.0f);
    EXPECT_EQ(Sounds(), 0u) << speed << " m/s";
  }
  anim->SetBool("Grounded", false);
  Frame(0.0f, 0.5f);
  anim->SetBool("Grounded", true);
  Frame(0.0f, 0.5f);
  ASSERT_EQ(Sounds(), 1u) << "the landing sounds even when still";
  EXPECT_FLOAT_EQ(Audio::Recorded()[0].volume, Footsteps::kStepVolume);
}

TEST_F(FootstepsTest, RunningStepsAlternateFeetAndWaitForTheFootToComeDown) {
  // The velocity is measured over the last frame, so the first two frames of the run measure nothing. Then: a foot up (0.3 m), down
  // (a step, switch), the other foot up, down (a step, switch), and a foot that stays down: it raises the
  // height record from 0 in that very check, so the rise test holds the sound back, yet the feet switch.
  const float heights[] = {0.3f, 0.3f, 0.3f, 0.05f, 0.3f, 0.05f, 0.05f};
  std::vector<std::size_t> soundsAfter;
  std::vector<Footsteps::Foot> footAfter;
  for (float h : heights) {
    Frame(4.0f, h);
    soundsAfter.push_back(Sounds());
    footAfter.push_back(steps->step);
  }
  using F = Footsteps::Foot;
  EXPECT_EQ(soundsAfter, (std::vector<std::size_t>{0, 0, 0, 1, 1, 2, 2}));
  EXPECT_EQ(footAfter, (std::vector<F>{F::LEFT, F::LEFT, F::LEFT, F::RIGHT, F::RIGHT, F::LEFT, F::RIGHT}));
}

TEST_F(FootstepsTest, AirborneMeasuresNothingAndKeepsTheFoot) {
  anim->SetBool("Grounded", false);
  for (int i = 0; i < 10; ++i) Frame(5.0f, 0.0f);
  EXPECT_EQ(Sounds(), 0u);
  EXPECT_EQ(steps->step, Footsteps::Foot::LEFT);
  EXPECT_EQ(steps->dist, 0.0f);
}

TEST_F(FootstepsTest, NoClipTwiceInARowAndNeverClipZeroFirst) {
  std::vector<std::string> played;
  for (int i = 0; i < 400; ++i) {
    steps->oldDist = steps->maxDist = 0.0f;
    steps->PlayFootStep();
  }
  for (const auto& s : Audio::Recorded()) played.push_back(s.clip);
  ASSERT_EQ(played.size(), 400u);
  EXPECT_NE(played.front(), kClips[0]);
  int seen[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < played.size(); ++i) {
    if (i > 0) { EXPECT_NE(played[i], played[i - 1]) << "draw " << i; }
    for (int c = 0; c < 4; ++c) seen[c] += played[i] == kClips[c];
  }
  for (int c = 0; c < 4; ++c) EXPECT_GT(seen[c], 60) << "clip " << c << " is drawn fairly";
}

TEST_F(FootstepsTest, FewerThanTwoClipsNeverHang) {
  steps->stepClips.resize(1);
  for (int i = 0; i < 3; ++i) {
    steps->oldDist = steps->maxDist = 0.0f;
    steps->PlayFootStep();
  }
  EXPECT_EQ(Sounds(), 3u) << "the one clip repeats";
  steps->stepClips.clear();
  steps->PlayFootStep();
  EXPECT_EQ(Sounds(), 3u) << "no clip, no sound";
}

}  // namespace
