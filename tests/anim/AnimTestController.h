// A fixture for the animation tests: a fresh world with the animation service and one character
// whose Animator runs a controller given as JSON text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/anim/AnimationModule.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace peek::testing_anim {

constexpr float kFrame = 0.1f;  // seconds; a coarse frame makes the times in the tests easy to read

class AnimFixture : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    InitAnimation(PlatformOptions{}, nullptr);
    character = World::Get().CreateObject("Soldier");
  }
  void TearDown() override { ShutdownAnimation(); }

  Animator* MakeAnimator(const std::string& controllerJson, const std::string& skeleton = "") {
    std::string err;
    auto asset = AnimatorController::Parse(nlohmann::json::parse(controllerJson), "test.json", &err);
    EXPECT_TRUE(asset) << err;
    Animator* a = character->AddComponent<Animator>();
    a->skeleton = skeleton;
    a->controller = ControllerRef{"test.json", asset};
    return a;
  }
  void Run(int frames, float frame = kFrame) {
    for (int i = 0; i < frames; ++i) World::Get().Step(frame);
  }

  SceneObject* character = nullptr;
};

}  // namespace peek::testing_anim
