// Particle effects: camera-facing square billboards that fly out of the object, fall under gravity and
// fade over their lifetime, turning from color to endColor and growing or shrinking by sizeOverLife. An effect plays a burst on its first frame (and again each duration when looping);
// IsAlive() tells effects that destroy themselves when they may go.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Types.h"

namespace peek {

class ParticleEffect : public Component {
public:
  int burstCount = 12;           ///< particles per burst (0..1000)
  float startLifetime = 0.6f;    ///< seconds each particle lives (> 0)
  float startSpeed = 2.0f;       ///< world units per second
  float startSize = 0.08f;       ///< world units, edge of the billboard
  float spread = 35.0f;          ///< degrees of the cone around the object's forward axis (0..180)
  float gravity = 1.0f;          ///< multiplier of 9.81 downward
  float duration = 1.0f;         ///< seconds between bursts when looping
  bool loop = false;
  bool playOnAwake = true;
  Color color{1.0f, 0.85f, 0.4f, 1.0f};
  Color endColor{0.0f, 0.0f, 0.0f, -1.0f};  ///< colour at the end of a particle's life (it also fades out); alpha < 0: color
  float sizeOverLife = 1.0f;  ///< size at the end of a particle's life, times startSize (0..10)

  static void Describe(TypeBuilder<ParticleEffect>& t);

  // Room for a burst when the effect is made (a clone in the frame that fires it) and at scene load,
  // so its first burst, a frame later, allocates nothing.
  void OnCreate() override;
  void OnSceneLoaded() override;
  void OnStart() override;
  void OnUpdate() override;

  void Play();
  void Stop();  ///< no more bursts; living particles finish
  void Clear();
  // True while any particle lives or a looping effect keeps playing.
  bool IsAlive() const { return !particles_.empty() || (playing_ && loop); }
  bool isPlaying() const { return playing_; }

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
  };
  const std::vector<Particle>& particles() const { return particles_; }

private:
  void Burst();
  float NextRandom();  // 0..1, the effect's own sequence: effects never disturb the game's random numbers

  std::vector<Particle> particles_;
  bool playing_ = false;
  float sinceBurst_ = 0.0f;
  std::uint32_t rng_ = 0;
};

}  // namespace peek
