// A test fixture that starts the game as the executable does, on the shipped content with a store in memory,
// and steps it by whole frames: the start of the tests that play real levels.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/host/HeadlessHost.h"
#include "app/host/HostOptions.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"

namespace peek::testing {

// `Base` is ::testing::Test or a parameterised test.
template <class Base = ::testing::Test>
class ShippedGame : public Base {
 protected:
  void SetUp() override {
    Log::SetConsoleEcho(false);
    World::Reset();
    Content::SetRoot(std::string(PEEKSHOT_SOURCE_DIR) + "/content");
    HostOptions options;
    options.prefsPath = ":memory:";
    std::string error;
    ASSERT_TRUE(StartGame(options, false, &error)) << error;
  }
  void TearDown() override { StopGame(); }

  // Runs frames until `done` holds or `seconds` pass; false on the timeout.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (float t = 0.0f; t < seconds; t += frame) {
      if (done()) return true;
      World::Get().Step(frame);
    }
    return done();
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += frame) World::Get().Step(frame);
  }

  float frame = 1.0f / 30.0f;  // seconds per frame
};

}  // namespace peek::testing
