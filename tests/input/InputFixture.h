// A fresh world with the input service and the game's input file, stepped one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/input/InputModule.h"

namespace peek::testing_input {

class InputFixture : public ::testing::Test {
protected:
  static constexpr float kFrame = 0.1f;  // seconds
  void SetUp() override {
    World::Reset();
    InitInput(PlatformOptions{}, nullptr);
  }
  void TearDown() override { ShutdownInput(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
  }
};

}  // namespace peek::testing_input
