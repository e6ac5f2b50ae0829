// A fresh game world over an empty in-memory preference store: the start of a test of what the game reads
// from or keeps in the store (settings, progress, the shop), and its end.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/GameWorld.h"

namespace peek::testing {

// Use as ASSERT_TRUE(StartStoreWorld()): a store that cannot open ends the test at once.
inline ::testing::AssertionResult StartStoreWorld() {
  StartGameWorld();
  PreferenceStore::Main().Close();
  if (!PreferenceStore::Main().Open(":memory:")) return ::testing::AssertionFailure() << "no in-memory store";
  return ::testing::AssertionSuccess();
}

inline void EndStoreWorld() {
  World::Reset();
  PreferenceStore::Main().Close();
}

}  // namespace peek::testing
