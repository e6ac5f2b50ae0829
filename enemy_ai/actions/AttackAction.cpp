// Bursts, shots, their effects and damage; the reload.
#include "enemy_ai/actions/AttackAction.h"

#include <algorithm>

#include "enemy_ai/AiQueryCounters.h"
#include "enemy_ai/actions/ActionSupport.h"
#include "health/HealthManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Spawning.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace EnemyAI {

using namespace ActionSupport;
using peek::Vec3;

namespace {

// Turns an enemy's aim into shots and starts its reloads. On each Act the gate in CanShoot decides
// whether Shoot runs; Shoot steps variables.shotTimer through a cycle of casting a shot, waiting
// and counting the round. CastShot finds what the bullet meets and hands it to DoShot, which
// spawns the effects and deals the damage. The burst state lives in the controller, so
// OnEnableAction has to set it up before the first Act. ReloadAction reads the same bullets count
// that Shoot lowers.
int ShootingHash() {
  static const int id = peek::Animator::StringToHash("Shooting");
  return id;
}

// Null when the enemy has no animation component or no gun muzzle, so callers must test it.
peek::SceneObject* Muzzle(StateController& c) {
  EnemyAnimation* a = c.enemyAnimation.Get();
  return a ? a->gunMuzzle.Get() : nullptr;
}

// Falls back to the enemy's own position, so aiming, casting and sounds have an origin even
// without a muzzle.
Vec3 MuzzlePosition(StateController& c) {
  peek::SceneObject* m = Muzzle(c);
  return m ? m->transform().position() : c.transform().position();
}

}  // namespace

void AttackAction::OnEnableAction(StateController& c) {
  // The integer draw excludes its upper bound: with maximumBurst 7 the burst is 3, 4, 5 or 6
  // shots.
  c.variables.shotsInRound = static_cast<float>(peek::Random::Range(c.maximumBurst / 2, c.maximumBurst));
  c.variables.startShootTimer = 0.0f;
  c.variables.currentShots = 0.0f;
  // A trigger stays set until the animator consumes it; one left over from an earlier attack would
  // play a shot that was not cast.
  if (peek::Animator* a = Anim(c)) a->ResetTrigger(ShootingHash());
  SetCrouch(c, false);
  c.variables.waitInCoverTimer = 0.0f;
  RequestAim(c);
}

void AttackAction::Act(StateController& c) {
  c.focusSight = true;
  if (CanShoot(c)) Shoot(c);
  // Advances whether or not a shot was fired. EngageDecision zeroes this timer while the target is
  // sensed and compares it with blindEngageTime, so without this line an enemy that lost its
  // target would stay engaged for as long as it attacks.
  c.variables.blindEngageTimer += peek::Time::deltaTime();
}

// Three gates in order: weapon raised, gun on target, start delay served. The delay timer grows
// only in calls that pass the first two and is not reset when the aim drifts off, so the delay is
// served once per entry. At 0.03 s a frame, seven such calls bring it to 0.21 and the eighth
// returns true.
bool AttackAction::CanShoot(StateController& c) {
  if (!c.Aiming()) return false;
  const EnemyAnimation* anim = c.enemyAnimation.Get();
  // A target within 0.5 m of the muzzle (0.25 squared) counts as on target at any angle, because
  // so close a small movement swings the angle widely.
  const bool onTarget = (anim && anim->currentAimAngleGap < aimAngleGap) ||
                        peek::SqrMagnitude(c.personalTarget - MuzzlePosition(c)) <= 0.25f;
  if (!onTarget) return false;
  if (c.variables.startShootTimer >= startShootDelay) return true;
  c.variables.startShootTimer += peek::Time::deltaTime();
  return false;
}

// One cycle casts on a zero timer, adds rate * dt per call, and counts the round once the timer
// reaches 2 * dt + 0.1. With rate 2 and dt 0.02 the limit is 0.14: the cast leaves 0.04, the next
// three calls give 0.08, 0.12 and 0.16, the fifth counts the round and the sixth casts again.
void AttackAction::Shoot(StateController& c) {
  const float dt = peek::Time::deltaTime();
  const float rate = c.classStats ? c.classStats->shotRateFactor : 0.0f;
  EnemyVariables& v = c.variables;
  // The exact test against zero works because the wrap below assigns a literal zero. The timeScale
  // test matters while the game is paused: dt is then zero, the timer would stay at zero and every
  // call would cast another shot.
  if (peek::Time::timeScale() > 0.0f && v.shotTimer == 0.0f) {
    if (peek::Animator* a = Anim(c)) a->SetTrigger(ShootingHash());
    CastShot(c);
    v.shotTimer += rate * dt;
  } else if (v.shotTimer >= 2.0f * dt + 0.1f) {
    // The round is taken at the wrap, not at the cast, and the count stops at zero, where
    // ReloadAction picks it up.
    c.bullets = std::max(c.bullets - 1, 0);
    v.shotTimer = 0.0f;
    v.currentShots += 1.0f;
  } else {
    v.shotTimer += rate * dt;
  }
}

void AttackAction::CastShot(StateController& c) {
  const float error = c.classStats ? c.classStats->shotErrorRate : 0.0f;
  const float r1 = peek::Random::Range(-error, error);
  const float r2 = peek::Random::Range(-error, error);
  const Vec3 origin = MuzzlePosition(c);
  const Vec3 aim = peek::Normalized(c.personalTarget - origin);
  // The spread is added to a unit vector, so it grows with distance: with an error of 0.05, a
  // level shot straight ahead lands up to about 0.5 m off on each axis at 10 m.
  const Vec3 direction = peek::Normalized(aim + r1 * c.transform().right() + r2 * c.transform().up());
  const GeneralStats* stats = c.generalStats.get();
  ++AiQueryCounters::Get().rays;
  ++AiQueryCounters::Get().shotsCast;
  const auto hit = peek::Physics::Raycast(origin, direction, c.viewRadius, stats ? stats->shotMask : 0);
  if (hit) {
    // The layer of the hierarchy's root decides whether a body was hit, since the collider struck
    // may be a limb on a layer of its own. A root on layer 9 is tested against bit 512 of
    // targetMask.
    const peek::SceneObject& root = hit->object->transform().root()->owner();
    const bool organic = stats && (stats->targetMask & (1u << root.layer)) != 0;
    DoShot(c, direction, hit->point, hit->normal, organic, hit->object);
  } else {
    // The null target makes DoShot skip marks and damage while the flash, the shot effect and the
    // sound still play.
    DoShot(c, direction, origin + kMissLength * direction, peek::kZero3, false, nullptr);
  }
}

void AttackAction::DoShot(StateController& c, const Vec3& direction, const Vec3& hitPoint, const Vec3& hitNormal,
                          bool organic, peek::SceneObject* target) {
  const ClassStats* cls = c.classStats.get();
  peek::SceneObject* muzzle = Muzzle(c);
  const Vec3 origin = MuzzlePosition(c);
  if (cls && cls->muzzleFlash && muzzle) {
    if (peek::SceneObject* flash = peek::Spawn(cls->muzzleFlash, origin, muzzle->transform().rotation(), muzzle)) {
      // The pose is set relative to the muzzle, so the flash sits exactly on it and follows the
      // gun while it lasts.
      flash->transform().SetLocalPosition(peek::kZero3);
      flash->transform().SetLocalRotation(peek::Euler(0.0f, 0.0f, -90.0f));
      c.StartRoutine(DestroyFlash(flash));
    }
  }
  if (cls && cls->shot && muzzle) {
    // The muzzle's negative right axis points along the barrel, so the effect starts half a metre
    // in front of it. It is turned to the cast direction, spread included, rather than to the
    // barrel.
    const Vec3 at = origin - 0.5f * muzzle->transform().right();
    peek::Spawn(cls->shot, at, peek::LookRotation(direction), muzzle);
  }
  if (target && !organic && cls) {
    // The hole is lifted 1 cm off the surface along its normal so that the two do not flicker
    // through each other.
    if (cls->bulletHole)
      peek::Spawn(cls->bulletHole, hitPoint + 0.01f * hitNormal, peek::FromToRotation(peek::kUp, hitNormal));
    if (cls->sparks) peek::Spawn(cls->sparks, hitPoint, peek::kIdentity);
  }
  if (target && organic) {
    // Health is looked up on the object that was hit, not on its root, so a body part without a
    // HealthManager takes no damage. The collider is passed along to tell which part was struck.
    if (HealthManager* health = target->GetComponent<HealthManager>())
      health->TakeDamage(hitPoint, direction, cls ? cls->bulletDamage : 0.0f, target->GetComponent<peek::Collider>(),
                         &c.owner());
  }
  if (cls && cls->shotSound.get()) peek::Audio::PlayClipAtPoint(cls->shotSound, origin, kShotVolume);
}

// The flash is held by a handle across the wait, because it may be destroyed before the time is
// up; the handle then yields null and nothing is left to do.
peek::Routine AttackAction::DestroyFlash(peek::Ref<peek::SceneObject> flash) {
  co_await peek::WaitSeconds{kFlashSeconds};
  if (peek::SceneObject* f = flash.Get()) peek::World::Get().Destroy(f);
}

// The magazine stays empty until the animation ends, so the reloading flag is what keeps later
// calls from setting the trigger and playing the sound again.
void ReloadAction::Act(StateController& c) {
  if (c.reloading || c.bullets > 0) return;
  static const int reload = peek::Animator::StringToHash("Reload");
  if (peek::Animator* a = Anim(c)) a->SetTrigger(reload);
  c.reloading = true;
  if (c.classStats && c.classStats->reloadSound.get())
    peek::Audio::PlayClipAtPoint(c.classStats->reloadSound, MuzzlePosition(c), AttackAction::kShotVolume);
}

}  // namespace EnemyAI
