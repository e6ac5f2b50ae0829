// Target choice, the angle pull, the target-lock swing and the strength setting of the aim assist.
#include "combat/AimAssist.h"

#include <cmath>
#include <set>
#include <string>

#include "combat/ThirdPersonOrbitCam.h"
#include "enemies/Enemy.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PreferenceStore.h"

namespace AimAssist {

// Finds the enemy nearest the view direction and turns the camera toward it, either a little per
// frame or in one timed swing. ClosestEnemyToCrosshair sweeps a sphere through FindCandidates and
// lets ClosestAimPoint choose; ApplyPull then moves the orbit camera's two angles by way of Pull
// and AngleBlend, while SmoothAim writes the camera object's rotation directly. Searches share one
// static hit buffer, so two must not run at the same time. StoredStrength and StrengthScale turn
// the saved setting into a factor such as ApplyPull takes.
float AngleToPoint(const peek::Vec3& origin, const peek::Vec3& forward, const peek::Vec3& point) {
  return peek::AngleBetween(forward, point - origin);
}

// Distance plays no part: a far enemy 2 degrees off the view beats a close one 5 degrees off.
peek::Transform* ClosestAimPoint(const std::vector<Candidate>& candidates, const peek::Vec3& origin,
                                 const peek::Vec3& forward) {
  peek::Transform* best = nullptr;
  float bestAngle = INFINITY;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    if (!c.enemy || !c.aimPoint) continue;
    // Each enemy is judged on its first hit only. Enemies are few, so a look back is cheaper than a set.
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = candidates[j].enemy == c.enemy;
    if (seen) continue;
    const float angle = AngleToPoint(origin, forward, c.aimPoint->position());
    if (angle < bestAngle) {
      bestAngle = angle;
      best = c.aimPoint;
    }
  }
  return best;
}

float AngleBlend(float a, float b, float f) {
  const float d = b - a;
  // Wraps the difference into 0 to 360, and the next line turns anything above 180 into the
  // shorter negative turn. From 350 to 10, d is -340 and delta 20; from 10 to 350, delta is -20.
  // The result itself is not wrapped: 350 blended halfway to 10 gives 360.
  float delta = peek::Clamp(d - 360.0f * std::floor(d / 360.0f), 0.0f, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * f;
}

OrbitAngles Pull(OrbitAngles current, const peek::Vec3& cameraPos, const peek::Vec3& targetPos, float strength,
                 float deltaTime) {
  const peek::Vec3 look = peek::EulerAngles(peek::LookRotation(peek::Normalized(targetPos - cameraPos)));
  // The step is a fraction of the remaining gap, so the pull slows as it closes in. The clamp
  // makes a long frame land on the target instead of swinging past it.
  const float f = peek::Clamp01(strength * deltaTime);
  // The orbit counts its vertical angle upward, a rotation's pitch downward.
  return {AngleBlend(current.angleH, look.y + kYawOffset, f), AngleBlend(current.angleV, -look.x, f)};
}

namespace {
// The sweep's hits, kept between frames: the search allocates nothing once warm.
std::vector<peek::RaycastHit>& SearchHits() {
  static std::vector<peek::RaycastHit> hits;
  return hits;
}
}  // namespace

void ReserveSearch(std::size_t hits) { SearchHits().reserve(hits); }

void FindCandidates(const peek::Vec3& origin, const peek::Vec3& forward, float radius, peek::LayerMask mask,
                    std::vector<Candidate>& scratch) {
  scratch.clear();
  std::vector<peek::RaycastHit>& hits = SearchHits();
  peek::Physics::SphereCastAll(hits, origin, radius, forward, kSearchLength, mask);
  for (const peek::RaycastHit& hit : hits) {
    Candidate c;
    if (hit.object) {
      if (Enemy* e = hit.object->GetComponentInParent<Enemy>()) {
        c.enemy = e;
        peek::SceneObject* aim = e->spineOrWeapon.Get();
        c.aimPoint = aim ? &aim->transform() : &e->transform();
      }
    }
    // Hits without an enemy are added too, as empty candidates that ClosestAimPoint skips. The
    // entries hold plain pointers, so they are good only while those enemies exist.
    scratch.push_back(c);
  }
}

peek::Transform* ClosestEnemyToCrosshair(const peek::Transform& camera, float radius, peek::LayerMask mask,
                                         std::vector<Candidate>& scratch) {
  const peek::Vec3 origin = camera.position();
  const peek::Vec3 forward = camera.forward();
  FindCandidates(origin, forward, radius, mask, scratch);
  return ClosestAimPoint(scratch, origin, forward);
}

void ApplyPull(ThirdPersonOrbitCam& orbit, const peek::Transform& camera, const peek::Transform& target,
               float strength, float settingScale, float deltaTime) {
  // The drag rate replaces the given strength rather than adding to it. A settingScale of 0 makes
  // the rate 0, which leaves both angles as they are.
  const float rate = (orbit.playerIsRotatingCameraThisFrame ? kDragStrength : strength) * settingScale;
  const OrbitAngles next = Pull({orbit.angleH, orbit.angleV}, camera.position(), target.position(), rate, deltaTime);
  orbit.angleH = next.angleH;
  orbit.angleV = next.angleV;
}

peek::Routine SmoothAim(peek::Ref<peek::SceneObject> camera, peek::Vec3 targetPosition) {
  peek::SceneObject* cam = camera.Get();
  if (!cam) co_return;
  const float duration = kLockSeconds;
  float t = 0.0f;
  const peek::Quat startRot = cam->transform().rotation();
  // The end rotation is fixed here, so the swing does not follow a target that moves afterwards.
  const peek::Quat endRot = peek::LookRotation(peek::Normalized(targetPosition - cam->transform().position()));
  for (;;) {
    // The object may be destroyed while the routine waits, so the handle is resolved again after
    // each frame and the routine ends quietly if it is gone.
    cam = camera.Get();
    if (!cam) co_return;
    if (!(t < duration)) break;
    cam->transform().SetRotation(peek::Slerp(startRot, endRot, t / duration));
    t += peek::Time::deltaTime();
    co_await peek::NextFrame{};
  }
  // The loop's last blend stops short of the end. With steps of 0.0625 s it writes fractions 0,
  // 0.3125, 0.625 and 0.9375, then leaves at t = 0.25, and this line closes the gap.
  cam->transform().SetRotation(endRot);
}

int StoredStrength() {
  const int stored = peek::PreferenceStore::Main().GetInt(kStrengthKey, kDefaultStrength);
  if (stored >= 0 && stored <= 3) return stored;
  static std::set<int> reported;  // one line per bad value, not one per frame
  // insert reports true only the first time a value is seen, which limits the log line to once per
  // value. The store keeps the bad value.
  if (reported.insert(stored).second) {
    std::string line = "stored \"";
    line += kStrengthKey;
    line += "\" is ";
    line += std::to_string(stored);
    line += ", not 0 to 3: the aim assist keeps its default strength";
    peek::Log::Error(line);
  }
  return kDefaultStrength;
}

float StrengthScale(int setting) {
  switch (setting) {
    case 0: return 0.0f;
    case 1: return 0.5f;
    case 3: return 2.0f;
    default: return 1.0f;
  }
}

}  // namespace AimAssist
