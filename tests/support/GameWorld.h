// A fresh world with the platform services and every game type registered: the start of a game-level test.
#pragma once

#include "game_types.h"
#include "platform/Platform.h"
#include "platform/core/World.h"

namespace peek::testing {

inline void StartGameWorld() {
  World::Reset();
  InitPlatform({});
  RegisterGameTypes();
}

}  // namespace peek::testing
