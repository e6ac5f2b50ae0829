// The game clock. Game time advances by the frame time times the time scale; unscaled time is the host's.
#pragma once

#include <cstdint>

namespace peek {

struct Clock {
  static constexpr float kPhysicsStep = 0.02f;  ///< seconds of game time per physics step

  double time = 0.0;          ///< game-clock seconds since the world started
  double unscaledTime = 0.0;  ///< host seconds since the world started
  float deltaTime = 0.0f;     ///< game seconds of this frame (inside a physics step: the step)
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;     ///< >= 0; 0 freezes game time, physics, scheduled calls and routines
  std::uint64_t frameCount = 0;
  bool inPhysicsStep = false;
};

// The clock of the running world.
namespace Time {
float time();
float deltaTime();
float unscaledDeltaTime();
float unscaledTime();
float timeScale();
void SetTimeScale(float scale);
float fixedDeltaTime();
std::uint64_t frameCount();
}  // namespace Time

}  // namespace peek
