// The cover-cycle enemy's run to cover, its two shooting variants, its shots at the player, its hits and
// its death.
#include "enemies/Enemy.h"

#include "health/ThreatWarning.h"
#include "level/Level.h"
#include "health/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"

using namespace peek;

void Enemy::Describe(TypeBuilder<Enemy>& t) {
  // The run-time fields are registered beside the authored ones, but OnStart overwrites
  // currentState, currentAmmo, currentHealth and ismoving, so values given to those four earlier
  // do not last.
  t.Field("enemyType", &Enemy::enemyType)
      .Field("coverMask", &Enemy::coverMask)
      .Field("cover_pos", &Enemy::cover_pos)
      .Field("detectionRadius", &Enemy::detectionRadius)
      .Field("timeInCover", &Enemy::timeInCover)
      .Field("timeStanding", &Enemy::timeStanding)
      .Field("shootInterval", &Enemy::shootInterval)
      .Field("shootRange", &Enemy::shootRange)
      .Field("firePoint", &Enemy::firePoint)
      .Field("muzzleFlashObject", &Enemy::muzzleFlashObject)
      .Field("muzzleFlashTime", &Enemy::muzzleFlashTime)
      .Field("spineOrWeapon", &Enemy::spineOrWeapon)
      .Field("maxAmmo", &Enemy::maxAmmo)
      .Field("reloadTime", &Enemy::reloadTime)
      .Field("health_filler", &Enemy::health_filler)
      .Field("maxHealth", &Enemy::maxHealth)
      .Field("damageTakenPerHit", &Enemy::damageTakenPerHit)
      .Field("bloodHitEffect", &Enemy::bloodHitEffect)
      .Field("next_enemy", &Enemy::next_enemy)
      .Field("currentState", &Enemy::currentState)
      .Field("nextShootTime", &Enemy::nextShootTime)
      .Field("currentAmmo", &Enemy::currentAmmo)
      .Field("isReloading", &Enemy::isReloading)
      .Field("currentHealth", &Enemy::currentHealth)
      .Field("death", &Enemy::death)
      .Field("ismoving", &Enemy::ismoving)
      .Method("TakeHit", &Enemy::TakeHit);
}

// The parameter names are hashed once here because OnUpdate passes these ids to the animator every
// frame.
Enemy::Enemy() : SpeedHash(Animator::StringToHash("Speed")), InCoverHash(Animator::StringToHash("IsInCover")) {}

void Enemy::OnStart() {
  ismoving = true;
  SceneObject* p = World::Get().FindWithTag("Player");
  player = p;
  // The enemy keeps running without a player: FacePlayer, AimWeaponAtPlayer and FireRaycast each
  // return early on the empty reference.
  if (!p) Log::Error("Enemy \"" + owner().name + "\": no object tagged \"Player\"");
  agent = GetComponent<NavMeshAgent>();
  anim = GetComponent<Animator>();
  currentState = AIState::RunningToCover;
  // Null when no cover collider is within detectionRadius of the starting position; the agent is
  // then given no destination.
  coverSpot = FindNearestCover();
  currentAmmo = maxAmmo;
  currentHealth = maxHealth;
  if (SceneObject* spot = coverSpot.Get())
    if (NavMeshAgent* a = agent.Get()) a->SetDestination(spot->transform().position());
}

// The colliders only tell whether cover is near; the destination is always the enemy's own spot.
SceneObject* Enemy::FindNearestCover() {
  Log::Info("find nearest");
  const bool near = Physics::CheckSphere(transform().position(), detectionRadius, coverMask, QueryTriggers::UseGlobal);
  return near ? cover_pos.Get() : nullptr;
}

void Enemy::OnUpdate() {
  // Death stops the state machine here, so whatever CoverRoutine still writes to currentState has
  // no effect.
  if (currentHealth <= 0.0f) return;
  NavMeshAgent* a = agent.Get();
  Animator* animator = anim.Get();
  if (animator) animator->SetFloat(SpeedHash, a ? glm::length(a->velocity()) : 0.0f);
  switch (currentState) {
    case AIState::Standing:
      if (animator) animator->SetBool(InCoverHash, false);
      FacePlayer();
      if (enemyType == EnemyType::StandAndShoot) TryShootWithReload();
      else TryShoot();
      // Comes after the shooting attempt, so it passes on the time that attempt has just set.
      ThreatWarning::Announce(owner(), nextShootTime);  // the player's warning of the next shot
      break;
    case AIState::InCover:
      if (animator) animator->SetBool(InCoverHash, true);
      FacePlayer();
      break;
    case AIState::RunningToCover:
      // A path still being computed has no usable remaining distance, so pathPending is tested
      // first. An enemy without an agent counts as arrived at once.
      if (!a || (!a->pathPending() && a->remainingDistance() <= kArrivalDistance)) {
        ismoving = false;
        if (enemyType == EnemyType::StandAndShoot) {
          // StandAndShoot stays in this state: only the other variant starts the routine that
          // alternates between cover and standing.
          currentState = AIState::Standing;
        } else {
          currentState = AIState::InCover;
          if (a) a->ResetPath();
          // Started once, since the state has already left RunningToCover; from here the routine
          // alone switches between hiding and standing.
          StartRoutine(CoverRoutine());
        }
      }
      break;
    case AIState::Idle:
      break;
  }
}

// Runs in the late update so the bone's aim is applied over the animated pose. It waits for
// arrival, leaving the running animation untouched.
void Enemy::OnLateUpdate() {
  if (currentHealth > 0.0f && !ismoving) AimWeaponAtPlayer();
}

// With the default times a cycle lasts 3 + 2 = 5 seconds. At a shootInterval of 1.5, a stand has
// room for two attempts, at about 0 and 1.5 seconds; the next would fall due at 3, when the enemy
// is hidden again.
Routine Enemy::CoverRoutine() {
  for (;;) {
    currentState = AIState::InCover;
    co_await WaitSeconds{timeInCover};
    currentState = AIState::Standing;
    co_await WaitSeconds{timeStanding};
  }
}

void Enemy::FacePlayer() {
  SceneObject* p = player.Get();
  if (!p) return;
  const Vec3 d = Normalized(p->transform().position() - transform().position());
  const Vec3 flat{d.x, 0.0f, d.z};
  // With the player straight above or below, nothing is left of the flattened direction and
  // LookRotation would have no heading to use.
  if (glm::dot(flat, flat) < 1e-10f) return;
  // Turns by a share of the remaining angle: at 60 frames per second, 5 / 60, or about 8 percent
  // per frame. The clamp stops frames longer than 0.2 seconds from overshooting.
  transform().SetRotation(
      Slerp(transform().rotation(), LookRotation(flat, kUp), Clamp01(Time::deltaTime() * kTurnRate)));
}

void Enemy::AimWeaponAtPlayer() {
  SceneObject* bone = spineOrWeapon.Get();
  SceneObject* p = player.Get();
  if (!bone || !p) return;
  // LookAt sets the rotation afresh each frame, so the quarter turn after it does not add up. That
  // turn leaves a side axis of the bone, rather than its forward, pointing at the player.
  bone->transform().LookAt(p->transform().position() + kUp * kAimHeight, kUp);
  bone->transform().Rotate(kUp, 90.0f, Space::Self);
}

// Both shooting variants deal damage only while this holds, so the animator's state must keep this
// exact name, and an enemy without an animator never fires.
bool Enemy::InFiringState() const {
  Animator* animator = anim.Get();
  return animator && animator->GetCurrentStateInfo(0).IsName("firing rifle");
}

void Enemy::TryShoot() {
  if (Time::time() < nextShootTime) return;
  // The interval is spent whether or not a shot follows. The trigger is also raised before the
  // state test, so an attempt outside the firing state asks for the animation but casts no ray.
  nextShootTime = Time::time() + shootInterval;
  if (Animator* animator = anim.Get()) animator->SetTrigger("shoot");
  if (InFiringState()) {
    if (muzzleFlashObject) StartRoutine(PlayMuzzleFlash());
    FireRaycast(kCoverCycleShotDamage);
  }
}

void Enemy::TryShootWithReload() {
  if (isReloading) return;
  if (Time::time() < nextShootTime) return;
  // Reached only after the last round's interval has passed. With the defaults and every attempt
  // firing, rounds leave at 0, 1.5, 3, 4.5 and 6 seconds, the reload starts at 7.5 and the next
  // round can leave at 9.5.
  if (currentAmmo <= 0) {
    StartRoutine(Reload());
    return;
  }
  nextShootTime = Time::time() + shootInterval;
  Log::Info("try shoot with reload");
  // Outside "firing rifle" the attempt spends the interval but neither a round nor the trigger.
  if (InFiringState()) {
    currentAmmo -= 1;
    if (Animator* animator = anim.Get()) animator->SetTrigger("shoot");
    if (muzzleFlashObject) StartRoutine(PlayMuzzleFlash());
    FireRaycast(kStandAndShootShotDamage);
  }
}

void Enemy::FireRaycast(float damage) {
  SceneObject* p = player.Get();
  SceneObject* muzzle = firePoint.Get();
  if (!p || !muzzle) return;
  const Vec3 from = muzzle->transform().position();
  const Vec3 aim = p->transform().position() + kUp * kAimHeight;
  const Vec3 dir = Normalized(aim - from);
  Physics::DrawRay(from, dir * shootRange, Color{1.0f, 0.0f, 0.0f, 1.0f});
  // The thin ray is tried only when the sphere meets nothing. Anything the sphere does hit is
  // final, so grazing an obstacle loses the shot even where the ray would have passed.
  std::optional<RaycastHit> hit = Physics::SphereCast(from, kShotRadius, dir, shootRange);
  if (!hit) hit = Physics::Raycast(from, dir, shootRange);
  if (!hit) {
    Log::Info("Shot blocked by cover or no player in sight.");
    return;
  }
  SceneObject* target = hit->object;
  // The tag and PlayerHealth are looked up on the hit object itself, not on its parents.
  if (!target || !target->CompareTag("Player")) return;
  Log::Info("Player hit!");
  if (PlayerHealth* health = target->GetComponent<PlayerHealth>())
    health->TakeDamage(hit->point, muzzle->transform().forward(), damage, hit->collider, &owner());
}

Routine Enemy::Reload() {
  // Set before the wait, so TryShootWithReload neither fires nor starts a second reload meanwhile.
  isReloading = true;
  if (Animator* animator = anim.Get()) animator->SetTrigger("reload");
  co_await WaitSeconds{reloadTime};
  isReloading = false;
  currentAmmo = maxAmmo;
}

Routine Enemy::PlayMuzzleFlash() {
  if (SceneObject* flash = muzzleFlashObject.Get()) flash->SetActive(true);
  co_await WaitSeconds{muzzleFlashTime};
  // The reference is resolved again because the object may have gone during the wait.
  if (SceneObject* flash = muzzleFlashObject.Get()) flash->SetActive(false);
}

void Enemy::TakeDamage(Vec3 hitPoint, Vec3 hitNormal) {
  // With the defaults, four hits kill: health goes 75, 50, 25, 0 and the bar 0.75, 0.5, 0.25, 0.
  currentHealth -= damageTakenPerHit;
  if (Image* bar = health_filler.Get()) bar->SetFillAmount(currentHealth / kHealthBarDivisor);
  if (bloodHitEffect)
    if (SceneObject* blood = Spawn(bloodHitEffect, hitPoint, LookRotation(hitNormal, kUp)))
      World::Get().Destroy(blood, kBloodLifetime);
  // The death flag keeps further hits on a dying enemy from running Die, and so the kill report,
  // twice.
  if (currentHealth <= 0.0f && !death) Die();
}

void Enemy::TakeHit() {
  const Vec3 chest = transform().position() + kUp * 1.3f;
  // Height is dropped below so the reported normal is level; without a player the enemy's own
  // forward stands in.
  const Vec3 toShooter = player ? player->transform().position() - transform().position() : transform().forward();
  TakeDamage(chest, Normalized(Vec3{toShooter.x, 0.0f, toShooter.z}));
}

void Enemy::Die() {
  Log::Info("Enemy died!");
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
  if (Animator* animator = anim.Get()) animator->SetTrigger("die");
  if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
  // Ends the per-frame updates while the object itself stays for kCorpseLifetime, leaving time for
  // the death animation.
  SetEnabled(false);
  World::Get().Destroy(&owner(), kCorpseLifetime);
  // Set before the next two steps, so anything they run already sees this enemy as dead. The
  // follow-up enemy is likewise active before the level checks the kill.
  death = true;
  if (SceneObject* next = next_enemy.Get()) next->SetActive(true);
  if (Level* level = Level::current) level->CheckEnemyKill();
  else Log::Error("Enemy \"" + owner().name + "\" died with no GamePlayManager to report to");
}
