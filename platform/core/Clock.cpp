// Static access to the running world's clock.
#include "platform/core/Clock.h"

#include <algorithm>

#include "platform/core/World.h"

namespace peek::Time {
// Forwards each call to the clock of the running world, so a world must exist. Total times are
// kept as doubles and narrowed to float only on return.
float time() { return static_cast<float>(World::Get().clock().time); }
float deltaTime() { return World::Get().clock().deltaTime; }
float unscaledDeltaTime() { return World::Get().clock().unscaledDeltaTime; }
float unscaledTime() { return static_cast<float>(World::Get().clock().unscaledTime); }
float timeScale() { return World::Get().clock().timeScale; }
// A negative scale is stored as 0, which freezes game time instead of running it backwards.
void SetTimeScale(float scale) { World::Get().clock().timeScale = std::max(0.0f, scale); }
float fixedDeltaTime() { return Clock::kPhysicsStep; }
std::uint64_t frameCount() { return World::Get().clock().frameCount; }
}  // namespace peek::Time
