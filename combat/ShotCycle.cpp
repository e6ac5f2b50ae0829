// The shot cycle's steps; thresholds and comparisons exactly as the weapon has always run them.
#include "combat/ShotCycle.h"

namespace ShotCycle {

namespace {
constexpr float kLookEnd = 0.4f;   // at or below: the shot's crosshair, flash and kick go
constexpr double kCycleEnd = 0.2;  // at or below at the start of a frame: the cycle is over
}  // namespace

bool StartsFirstShot(const State& s, int activeWeapon, bool aiming) {
  return activeWeapon >= 1 && s.burstShotCount == 0 && aiming;
}

bool MayShoot(const State& s, const Gate& g) {
  return g.time >= s.nextFireTime && g.isAiming && !g.isAimBlocked && !g.reloading;
}

State Fired(State s, float time, float fireRate) {
  s.nextFireTime = time + fireRate;
  ++s.burstShotCount;
  return s;
}

State Restarted(State s, float startValue) {
  s.isShotAlive = true;
  s.shotDecay = startValue;
  return s;
}

Step Decay(const State& s, const Frame& f) {
  Step step;
  step.next = s;
  State& n = step.next;
  if (!(static_cast<double>(n.shotDecay) > kCycleEnd)) {
    n.isShotAlive = false;
    n.burstShotCount = 0;
    step.ended = true;
    return step;
  }
  n.shotDecay -= f.rateFactor * f.deltaTime;
  if (n.shotDecay > kLookEnd) return step;
  step.settle = true;
  if (!f.armed) return step;
  step.easeRecoil = true;
  if (n.shotDecay > kLookEnd - 2.0f * f.deltaTime) return step;
  using Mode = InteractiveWeapon::WeaponMode;
  if (f.mode == Mode::AUTO && f.fireHeld) {
    step.fireAgain = true;
  } else if (f.mode == Mode::BURST && n.burstShotCount < f.burstSize) {
    step.fireAgain = true;
  } else if (f.mode != Mode::BURST) {
    n.burstShotCount = 0;
  }
  return step;
}

}  // namespace ShotCycle
