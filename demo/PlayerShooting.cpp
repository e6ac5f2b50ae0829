// Firing, the laser line, the shot cycle and the alert of the demo player's gun.
#include "demo/PlayerShooting.h"

#include <string>

#include "health/HealthManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"

using namespace peek;

// Runs the demo gun's shot cycle around the canShot flag. OnUpdate reads the trigger only while
// the flag is set; Shoot then starts ShotEffect, casts the ray and sends the hit and the alert.
// ShotEffect clears the flag and sets it again when the cycle ends, unless PlayerDead has been
// called. The cycle's length comes from RPM in OnStart, so a later change of RPM has no effect on
// it.
void PlayerShooting::Describe(TypeBuilder<PlayerShooting>& t) {
  t.Field("shotOrigin", &PlayerShooting::shotOrigin)
      .Field("drawShotOrigin", &PlayerShooting::drawShotOrigin)
      .Field("shotMask", &PlayerShooting::shotMask)
      .Field("weaponMode", &PlayerShooting::weaponMode)
      .Field("RPM", &PlayerShooting::RPM).RangeAbove(0)
      .Field("weaponRange", &PlayerShooting::weaponRange)
      .Field("bulletDamage", &PlayerShooting::bulletDamage)
      .Field("canShot", &PlayerShooting::canShot)
      .Field("halfShotDuration", &PlayerShooting::halfShotDuration)
      .Method("Shoot", &PlayerShooting::Shoot)
      .Method("PlayerDead", &PlayerShooting::PlayerDead);
}

void PlayerShooting::OnStart() {
  laserLine = GetComponent<LineRenderer>();
  gunAudio = GetComponent<AudioSource>();
  if (LineRenderer* line = laserLine.Get()) {
    // Shoot writes points 0 and 1, so the line needs at least two.
    if (line->positionCount() < 2) line->positions.resize(2, transform().position());
    line->SetEnabled(false);
  }
  canShot = true;
  // The rate is a divisor below, so zero or a negative value is replaced first.
  if (RPM <= 0) {
    Log::Error("PlayerShooting on \"" + owner().name + "\": RPM must be above 0 (was " + std::to_string(RPM) +
               "), using 600");
    RPM = 600;
  }
  // Half the time between automatic shots: 600 RPM gives 60 / 600 * 0.5 = 0.05 s.
  halfShotDuration = 60.0f / static_cast<float>(RPM) * 0.5f;
}

void PlayerShooting::OnUpdate() {
  if (!canShot) return;
  // SEMI needs a new press for each shot; otherwise holding the button keeps firing.
  const bool fire = weaponMode == WeaponMode::SEMI ? Input::GetButtonDown("Fire1") : Input::GetButton("Fire1");
  if (fire) Shoot();
}

void PlayerShooting::Shoot() {
  StartRoutine(ShotEffect());
  LineRenderer* line = laserLine.Get();
  SceneObject* drawFrom = drawShotOrigin.Get();
  SceneObject* origin = shotOrigin.Get();
  if (!origin) {
    Log::Error("PlayerShooting on \"" + owner().name + "\": no shotOrigin");
    return;
  }
  // The laser may be drawn from a different point than the ray's origin; without drawShotOrigin
  // both use shotOrigin.
  const Vec3 drawStart = drawFrom ? drawFrom->transform().position() : origin->transform().position();
  if (line) line->SetPosition(0, drawStart);
  // The player moved in this frame's physics steps and turned since: the ray must see where things are now.
  Physics::SyncTransforms();
  const Vec3 from = origin->transform().position();
  const Vec3 forward = origin->transform().forward();
  if (std::optional<RaycastHit> hit = Physics::Raycast(from, forward, weaponRange, shotMask)) {
    if (line) line->SetPosition(1, hit->point);
    if (hit->collider)
      HealthManager::SendHit(hit->collider->owner(), DamageInfo(hit->point, forward, bulletDamage, hit->collider, nullptr));
  } else if (line) {
    // On a miss the line still runs the full range, parallel to the ray but measured from where it
    // is drawn.
    line->SetPosition(1, drawStart + forward * weaponRange);
  }
  // Sent for hits and misses alike, carrying the ray's origin as the position of the noise.
  if (SceneObject* gc = World::Get().FindWithTag("GameController"))
    World::Get().SendMessage(*gc, "RootAlertNearby", std::any(from), SendOptions::DontRequireReceiver);
}

void PlayerShooting::PlayerDead() {
  // Clearing canShot alone would not last: a cycle already running would set it again at its end.
  playerDead_ = true;
  canShot = false;
}

Routine PlayerShooting::ShotEffect() {
  if (AudioSource* audio = gunAudio.Get()) audio->Play();
  if (LineRenderer* line = laserLine.Get()) line->SetEnabled(true);
  canShot = false;
  // The laser shows for the first half of the cycle and is off for the rest.
  co_await WaitSeconds{halfShotDuration};
  if (LineRenderer* line = laserLine.Get()) line->SetEnabled(false);
  co_await WaitSeconds{halfShotDuration};
  // Two more halves double the wait: at 600 RPM, 0.2 s between shots instead of 0.1 s.
  if (weaponMode == WeaponMode::SEMI) {
    co_await WaitSeconds{halfShotDuration};
    co_await WaitSeconds{halfShotDuration};
  }
  // A death during the cycle keeps the gun silent.
  if (!playerDead_) canShot = true;
}
