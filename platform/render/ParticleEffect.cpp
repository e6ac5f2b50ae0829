// Particle simulation on the game clock.
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Transform.h"

namespace peek {

// The burstCount and spread ranges match the clamps in Burst, which are still needed because code
// can set the public fields directly.
void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
  t.Field("burstCount", &ParticleEffect::burstCount).Range(0, 1000)
      .Field("startLifetime", &ParticleEffect::startLifetime).RangeAbove(0)
      .Field("startSpeed", &ParticleEffect::startSpeed)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("spread", &ParticleEffect::spread).Range(0, 180)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("duration", &ParticleEffect::duration)
      .Field("loop", &ParticleEffect::loop)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("endColor", &ParticleEffect::endColor)
      .Field("sizeOverLife", &ParticleEffect::sizeOverLife).Range(0, 10)
      .Field("color", &ParticleEffect::color)
      .Method("Play", &ParticleEffect::Play)
      .Method("Stop", &ParticleEffect::Stop);
}

void ParticleEffect::OnCreate() {
  // Bursts alive at once: a looping effect's overlap over a lifetime; otherwise two, as an effect that is
  // switched on and played by code in one frame bursts again when it starts in the next.
  const float life = std::max(startLifetime, 1e-3f);
  const float every = std::max(duration, 0.01f);
  // Looping with a lifetime of 3 s and a duration of 0.5 s gives ceil(6) + 1 = 7 bursts. The cap
  // of 64 is applied before the cast and bounds the memory when the duration is tiny.
  const std::size_t bursts = loop ? static_cast<std::size_t>(std::min(std::ceil(life / every), 64.0f)) + 1 : 2;
  particles_.reserve(bursts * static_cast<std::size_t>(std::clamp(burstCount, 0, 1000)));
}
void ParticleEffect::OnSceneLoaded() { OnCreate(); }

void ParticleEffect::OnStart() {
  if (playOnAwake) Play();
}

// Living particles stay, so calling this again adds a burst on top of them and restarts the
// interval.
void ParticleEffect::Play() {
  playing_ = true;
  sinceBurst_ = 0.0f;
  Burst();
}

void ParticleEffect::Stop() { playing_ = false; }
// Leaves playing_ alone, so a looping effect goes on bursting, and keeps the reserved memory.
void ParticleEffect::Clear() { particles_.clear(); }

// A xorshift generator: a state of 0 would stay 0 for good, which is why Burst seeds it first. The
// low 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
float ParticleEffect::NextRandom() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleEffect::Burst() {
  // Seeded once from the object's slot, so effects in different slots scatter differently; later
  // bursts continue the sequence.
  if (rng_ == 0) rng_ = 0x9E3779B9u ^ (HandleSlot() * 2654435761u) ^ 1u;
  const int n = std::clamp(burstCount, 0, 1000);
  const Vec3 origin = transform().position();
  const Quat rot = transform().rotation();
  // The angle is measured from the axis, so 35 opens a cone 70 degrees wide and 180 covers all
  // directions.
  const float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  particles_.reserve(particles_.size() + static_cast<std::size_t>(n));  // one allocation per burst at most
  for (int i = 0; i < n; ++i) {
    float theta = NextRandom() * cone;
    float phi = NextRandom() * 6.2831853f;
    Vec3 local{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    float speed = startSpeed * (0.6f + 0.4f * NextRandom());
    particles_.push_back({origin, rot * local * speed, 0.0f});
  }
}

// Existing particles move and expire before a new burst is added, so fresh ones are first seen at
// the origin with age 0.
void ParticleEffect::OnUpdate() {
  const float dt = Time::deltaTime();
  const Vec3 g{0.0f, -9.81f * gravity, 0.0f};
  const float life = std::max(startLifetime, 1e-3f);
  for (Particle& p : particles_) {
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
  if (playing_) {
    sinceBurst_ += dt;
    if (!loop) {
      playing_ = false;  // a single burst has been emitted
    } else if (sinceBurst_ >= std::max(duration, 0.01f)) {
      // Restarting from zero allows at most one burst per frame, however long the frame was.
      sinceBurst_ = 0.0f;
      Burst();
    }
  }
}

}  // namespace peek
