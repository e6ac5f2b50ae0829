// The shot cycle of the soldier's weapon as plain functions over a small record: when a frame starts a
// first shot, the gate a shot attempt must pass (fire rate, aim, blocked aim, reload), what a shot leaves
// behind, and one frame of the decay whose steps give SEMI, BURST and AUTO weapons their rhythm.
// ShootBehaviour keeps the record in its fields and carries out the effects a step asks for.
#pragma once

#include "combat/InteractiveWeapon.h"

namespace ShotCycle {

struct State {
  float shotDecay = 0.0f;     ///< the cycle value: each shot sets it to the start value, the frames run it down
  int burstShotCount = 0;     ///< shots fired in the current cycle
  bool isShotAlive = false;   ///< a cycle is running
  float nextFireTime = 0.0f;  ///< s of game time before which no shot is fired
};

// Aiming armed with no shot in this cycle yet: the frame fires a first shot instead of reading the buttons.
bool StartsFirstShot(const State& s, int activeWeapon, bool aiming);

struct Gate {
  float time = 0.0f;          ///< s, game time now
  bool isAiming = false;      ///< the soldier's aim pose is up
  bool isAimBlocked = false;  ///< a wall right in front of the weapon
  bool reloading = false;     ///< the reload animation is playing
};
// A shot attempt reaches the weapon only when the fire rate allows and the soldier aims, unblocked, not reloading.
bool MayShoot(const State& s, const Gate& g);

// A round left the weapon: no other before `fireRate` seconds, one more shot in this cycle.
State Fired(State s, float time, float fireRate);
// After the shot's effects: the cycle (re)starts from `startValue`.
State Restarted(State s, float startValue);

struct Frame {
  float deltaTime = 0.0f;   ///< s
  float rateFactor = 1.0f;  ///< per s, how fast shotDecay runs down
  bool armed = false;       ///< a weapon in hand (an active slot >= 1 that holds an item)
  InteractiveWeapon::WeaponMode mode = InteractiveWeapon::WeaponMode::SEMI;
  int burstSize = 0;        ///< shots per burst of a BURST weapon
  bool fireHeld = false;    ///< the shoot axis is non-zero (keeps an AUTO weapon firing)
};

struct Step {
  State next;
  bool settle = false;     ///< the shot's look is withdrawn: crosshair back, muzzle flash off
  bool easeRecoil = false; ///< the kick settles back by a tenth of the weapon's recoil
  bool fireAgain = false;  ///< the rhythm fires its next shot now (not a first shot)
  bool ended = false;      ///< the cycle ran out: recoil at rest
};

// One frame of a running cycle. While the value is above 0.2 it runs down; once at or below 0.4 the shot's
// look goes and the kick eases; once at or below 0.4 less two frames the mode decides: AUTO with the axis
// held and an unfinished BURST fire again, a finished BURST waits, anything else clears the count so the
// next frame may fire a first shot. At or below 0.2 at the start of a frame the cycle ends.
Step Decay(const State& s, const Frame& f);

}  // namespace ShotCycle
