// The shake's jitter and the asymptotic return to rest, on the game clock.
#include "health/PlayerRecoilShake.h"

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/math/Scalar.h"

using namespace peek;

namespace {
// A uniform point inside the unit sphere (rejection sampling on the game's seeded randomness).
Vec3 InsideUnitSphere() {
  for (int tries = 0; tries < 32; ++tries) {
    Vec3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
  return Vec3(0.0f);
}
}  // namespace

void PlayerRecoilShake::OnStart() { originalPosition = transform().localPosition(); }

void PlayerRecoilShake::ShakeOnShoot() { shakeTimer = shakeDuration; }

void PlayerRecoilShake::OnUpdate() {
  const float dt = Time::deltaTime();
  if (shakeTimer > 0.0f) {
    const float strength = shakeDuration > 0.0f ? Clamp01(shakeTimer / shakeDuration) : 0.0f;
    transform().SetLocalPosition(originalPosition + InsideUnitSphere() * shakeMagnitude * strength);
    shakeTimer -= dt;
  } else {
    transform().SetLocalPosition(Lerp(transform().localPosition(), originalPosition, Clamp01(dt * returnSpeed)));
  }
}
