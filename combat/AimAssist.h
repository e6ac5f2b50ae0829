// The aim assist and the target lock of the soldier's weapon behaviour, as small functions over plain
// values plus the glue that runs them on the scene: the enemy nearest the crosshair inside a tube along
// the view, the pull of the orbit camera's two angles toward it, the swing of the camera onto the next
// enemy after a kill, and the player's strength setting.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Layers.h"
#include "platform/core/Routine.h"
#include "platform/math/Types.h"
#include "platform/physics/PhysicsTypes.h"

class Enemy;
class ThirdPersonOrbitCam;

namespace peek {
class Transform;
class SceneObject;
}  // namespace peek

namespace AimAssist {

inline constexpr float kSearchLength = 100.0f;  ///< metres of view searched for targets
inline constexpr float kYawOffset = 0.5f;       ///< degrees added to the target's yaw
inline constexpr float kDragStrength = 1.0f;    ///< pull rate per second while the player drags the view
inline constexpr float kLockSeconds = 0.2f;     ///< duration of the swing onto the next enemy

// One hit of the search, resolved: the enemy it belongs to (none: not an enemy) and its aim point.
struct Candidate {
  const Enemy* enemy = nullptr;
  peek::Transform* aimPoint = nullptr;
};

// Angle in degrees between forward and the direction from origin to point; 0 when either is (nearly) zero.
float AngleToPoint(const peek::Vec3& origin, const peek::Vec3& forward, const peek::Vec3& point);

// The aim point of the candidate nearest the crosshair, judging each enemy once on its first candidate
// in query order; of equal angles the first wins. Null when no candidate is an enemy.
peek::Transform* ClosestAimPoint(const std::vector<Candidate>& candidates, const peek::Vec3& origin,
                                 const peek::Vec3& forward);

// The angle blend of a toward b by f: the short way round, by the fraction f of the difference.
float AngleBlend(float a, float b, float f);

struct OrbitAngles {
  float angleH = 0.0f;  ///< yaw, degrees
  float angleV = 0.0f;  ///< pitch, degrees, positive looks up
};
// One step of the pull from the camera at cameraPos toward targetPos, at `strength` per second.
OrbitAngles Pull(OrbitAngles current, const peek::Vec3& cameraPos, const peek::Vec3& targetPos, float strength,
                 float deltaTime);

// Scene glue. Resolves every hit of a sweep of `radius` along the camera's view against `mask` into
// candidates (the Enemy on the hit object or its nearest ancestor; its spineOrWeapon, else its own
// transform). `scratch` is reused between frames so that the search allocates nothing once warm.
void FindCandidates(const peek::Vec3& origin, const peek::Vec3& forward, float radius, peek::LayerMask mask,
                    std::vector<Candidate>& scratch);
// Room for `hits` hits in the sweep's kept buffer (made at scene load).
void ReserveSearch(std::size_t hits);
peek::Transform* ClosestEnemyToCrosshair(const peek::Transform& camera, float radius, peek::LayerMask mask,
                                         std::vector<Candidate>& scratch);

// One aim-assist step on the orbit camera: pulls its angles toward target at `strength` per second, or
// at the drag strength while the player turns the view, both times the player's setting.
void ApplyPull(ThirdPersonOrbitCam& orbit, const peek::Transform& camera, const peek::Transform& target,
               float strength, float settingScale, float deltaTime);

// The target lock: swings the camera object from its rotation now onto the rotation looking at
// targetPosition over kLockSeconds, then writes that rotation exactly and ends.
peek::Routine SmoothAim(peek::Ref<peek::SceneObject> camera, peek::Vec3 targetPosition);

// The player's setting "aimAssistStrength": 0 off, 1 low, 2 as designed (the default), 3 high.
inline constexpr const char* kStrengthKey = "aimAssistStrength";
inline constexpr int kDefaultStrength = 2;
// The stored setting; a value outside 0..3 reads as the default, with one error line per bad value.
int StoredStrength();
// Factor on the pull rates for a setting: 0, 0.5, 1, 2.
float StrengthScale(int setting);

}  // namespace AimAssist
