// The soldier's cover-point traversal: run start, per-frame run logic, arrival, next point, position lock,
// facing and the camera follow during runs.
#include "movement/PointToPointCover.h"

#include <cmath>
#include <string>

#include "combat/ThirdPersonOrbitCam.h"
#include "level/Level.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/CoverBehaviour.h"
#include "soldier/MoveBehaviour.h"
#include "movement/AgentCalls.h"

namespace {
// Only X and Z are locked, so the height stays free. FreezeContraint adds this mask and
// UnFreezeContraints removes it, and both leave other constraints alone.
constexpr peek::RigidbodyConstraints kHorizontalLocks =
    peek::RigidbodyConstraints::FreezePositionX | peek::RigidbodyConstraints::FreezePositionZ;

// Null outside the gameplay scene and before a level has started, so callers test the result
// before reading the record.
LevelManager* CurrentLevel() {
  Level* level = Level::current;
  return level ? level->Record() : nullptr;
}

// The record's lists are separate and may differ in length. An index past the end gives null, and
// a point without an enemy group or cover object is simply skipped.
peek::SceneObject* At(const std::vector<peek::Ref<peek::SceneObject>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[index].Get();
}

// Unit vector, or zero when not longer than 0.00001.
peek::Vec3 NormalizedOrZero(const peek::Vec3& v) {
  // The threshold avoids a division by zero. Callers read the zero result as "no direction" and
  // leave the facing alone.
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : peek::Vec3(0.0f);
}
}  // namespace

// The behaviour starts disabled until the level's countdown ends, while the objective's OK may start the
// run earlier: the references are taken on creation, and the scene's camera again once the scene is whole.
void PointToPointCover::FetchReferences() {
  // Each reference is looked up only while it is empty, so creation, start and every run start can
  // repeat this call and fill in just what was missing.
  if (!agent) agent = nav::FindAgent(owner());
  if (!coverBehaviour) coverBehaviour = GetComponent<CoverBehaviour>();
  if (!moveBehaviour) moveBehaviour = GetComponent<MoveBehaviour>();
  if (!rb) rb = GetComponent<peek::Rigidbody>();
  if (!orbitCam) orbitCam = peek::World::Get().FindComponent<ThirdPersonOrbitCam>(true);
  if (agent) nav::SetUpdateRotation(*agent, false);  // the facing belongs to SmoothLookRotation
}

void PointToPointCover::OnCreate() {
  GenericBehaviour::OnCreate();
  FetchReferences();
}

void PointToPointCover::OnStart() { FetchReferences(); }

void PointToPointCover::StartMovement() {
  LevelManager* lm = CurrentLevel();
  if (!lm || lm->player_cover_pos.empty()) return;
  FetchReferences();
  // OnUpdate drives the run for as long as this flag is set; StopMoving clears it.
  isMoving = true;
  isInCover = false;
  // FollowPlayerWithCamera writes the same camera transform during a run and does nothing while
  // isOrbiting is set, so the orbit must let go first.
  if (orbitCam) {
    orbitCam->isOrbiting = false;
    orbitCam->SetEnabled(false);
  }
  if (!agent) return;
  // Arrival left the agent stopped, so the stop has to be lifted here as well as the old path
  // dropped.
  nav::ResetPath(*agent);
  nav::SetSpeed(*agent, runSpeed);
  nav::SetStopped(*agent, false);
  peek::SceneObject* point = At(lm->player_cover_pos, currentPointIndex);
  if (!point) return;
  const peek::Vec3 target = point->transform().position();
  // The trial path goes into a shared scratch object; the agent gets its destination only when the
  // point can be reached in full.
  if (!nav::PathIsComplete(*agent, target)) {
    peek::Log::Warning("Path is incomplete or invalid to point: " + std::to_string(currentPointIndex));
    return;
  }
  nav::SetDestination(*agent, target);
}

void PointToPointCover::OnUpdate() {
  if (isMoving && agent) {
    // This is the straight-line distance, not the length of the path. At 5 m the agent runs at
    // runSpeed (3.5 by default), at 1 m it walks at 0.7.
    const float d = glm::length(transform().position() - nav::Destination(*agent));
    nav::SetSpeed(*agent, d < kApproachDistance ? kApproachSpeed : runSpeed);
    MoveToNextPointSpeed();
    // A path still being computed is tested first, so arrival is judged only on a finished one.
    if (nav::PathPending(*agent)) {
      FollowPlayerWithCamera();
    } else if (nav::RemainingDistance(*agent) <= nav::StoppingDistance(*agent)) {
      // Clearing isMoving here makes the arrival steps run once per run. StartMovement reset
      // isInCover, so the toggle at the end sets it to true.
      StopMoving();
      StartOrbitCamera();
      ToggleCover();
    } else {
      FollowPlayerWithCamera();
    }
  }
  SmoothLookRotation();
  TestDeveloperKeys();
}

void PointToPointCover::TestDeveloperKeys() {
  if (peek::Input::GetKeyDown("m")) StartMovement();
  if (peek::Input::GetKeyDown("c")) ToggleCover();
  if (peek::Input::GetKeyDown("n")) MoveToNextPointManual();
}

// Feeds the agent's real velocity to the locomotion and the animator, so the legs match the ground
// covered. At 0.5 m/s or less he counts as standing and the animation value is 0; the approach
// speed of 0.7 still counts as moving.
void PointToPointCover::MoveToNextPointSpeed() {
  if (!agent || !moveBehaviour) return;
  const float v = glm::length(nav::Velocity(*agent));
  float animValue = 0.0f;
  if (v > 0.5f) {
    // With a locomotion run speed of 2 and runSpeed 3.5, a velocity of 0.7 gives a speedSeeker of
    // 2, 3 gives 3, and 4 gives 3.5.
    moveBehaviour->speed = v;
    // The lower bound is tested first, so a run speed below the locomotion's own wins.
    moveBehaviour->speedSeeker = v < moveBehaviour->runSpeed ? moveBehaviour->runSpeed : (v > runSpeed ? runSpeed : v);
    animValue = v;
  } else {
    moveBehaviour->speed = 0.0f;
  }
  if (behaviourManager && behaviourManager->anim)
    behaviourManager->anim->SetFloat(speedFloat, animValue, moveBehaviour->speedDampTime, peek::Time::deltaTime());
}

void PointToPointCover::StopMoving() {
  isMoving = false;
  if (agent) {
    nav::SetStopped(*agent, true);
    nav::SetVelocity(*agent, peek::Vec3(0.0f));
    nav::ResetPath(*agent);
  }
  // currentPointIndex still names the point just reached; it advances only in
  // MoveToNextPointManual, so this wakes that point's own group.
  LevelManager* lm = CurrentLevel();
  if (lm)
    if (peek::SceneObject* group = At(lm->enemies, currentPointIndex)) group->SetActive(true);
  if (Level* level = Level::current) level->SetCanShoot(true);
  // The position lock follows one second after arrival. The string is the name Describe registers,
  // so a rename must change it there, here and in CancelInvoke.
  Invoke("FreezeContraint", 1.0f);
}

void PointToPointCover::StartOrbitCamera() {
  if (!orbitCam) return;
  orbitCam->isOrbiting = true;
  orbitCam->SetEnabled(true);
  // Starts the orbit from the soldier's present heading instead of the angle held before the run.
  orbitCam->angleH = transform().eulerAngles().y;
}

void PointToPointCover::ToggleCover() {
  if (!coverBehaviour) return;
  // The flag is flipped here and not read back from the cover behaviour, so a toggle made
  // elsewhere would put the two out of step.
  coverBehaviour->ManuallyHandleCover();
  isInCover = !isInCover;
}

void PointToPointCover::MoveToNextPointManual() {
  // Cover must be left before StartMovement, which resets isInCover without telling the cover
  // behaviour.
  if (isInCover) ToggleCover();
  LevelManager* lm = CurrentLevel();
  if (!lm) return;
  // The group and cover object of the point being left are switched off before the index moves on.
  if (peek::SceneObject* group = At(lm->enemies, currentPointIndex)) group->SetActive(false);
  if (peek::SceneObject* cover = At(lm->player_covers, currentPointIndex)) cover->SetActive(false);
  const int count = static_cast<int>(lm->player_cover_pos.size());
  // Wraps after the last point: with 4 points, index 3 becomes (3 + 1) % 4 = 0. The count test
  // keeps the modulo from dividing by zero.
  if (count > 0) currentPointIndex = (currentPointIndex + 1) % count;
  StartMovement();
  // Lifts the X and Z locks set at the last stop, which would otherwise hold the body in place
  // during the run.
  UnFreezeContraints();
}

void PointToPointCover::FreezeContraint() {
  if (rb) rb->SetConstraints(rb->constraints() | kHorizontalLocks);
  // A direct call also drops a delayed one still waiting.
  CancelInvoke("FreezeContraint");
}

void PointToPointCover::UnFreezeContraints() {
  if (rb) rb->SetConstraints(rb->constraints() & ~kHorizontalLocks);
}

void PointToPointCover::SmoothLookRotation() {
  if (!agent) return;
  const peek::Vec3 dir = NormalizedOrZero(nav::Velocity(*agent));
  // The direction is either a unit vector or zero, so this only filters out a standing agent and
  // he keeps his last facing.
  if (glm::dot(dir, dir) <= 0.01f) return;
  peek::Transform& me = transform();
  const peek::Quat target = peek::LookRotation(dir, peek::kUp);
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps rounding errors from making acos return NaN.
  const float c = std::fmin(std::fabs(peek::Dot(me.rotation(), target)), 1.0f);
  const float a = c > 0.999999f ? 0.0f : glm::degrees(2.0f * std::acos(c));
  // The turn rate grows with the angle left: 1 per second when nearly aligned, 3 at 45 degrees, 5
  // from 90 degrees up.
  const float turnRate = 1.0f + 4.0f * peek::Clamp01(a / 90.0f);
  me.SetLocalRotation(peek::Slerp(me.localRotation(), target, peek::Clamp01(turnRate * peek::Time::deltaTime())));
}

void PointToPointCover::FollowPlayerWithCamera() {
  if (!orbitCam || orbitCam->isOrbiting) return;
  const peek::Transform& me = transform();
  peek::Transform& cam = orbitCam->transform();
  // The follow position is 3 m behind the soldier and 2 m up.
  const peek::Vec3 follow = me.position() - 3.0f * me.forward() + 2.0f * peek::kUp;
  // At followSpeed 5 a 0.02 s frame closes 0.1 of the gap; the clamp stops a long frame from
  // overshooting.
  const float t = peek::Clamp01(followSpeed * peek::Time::deltaTime());
  cam.SetPosition(cam.position() + (follow - cam.position()) * t);
  cam.LookAt(me.position() + 2.0f * me.forward(), peek::kUp);
}

void PointToPointCover::RotateTowardsTarget() {
  LevelManager* lm = CurrentLevel();
  peek::SceneObject* point = lm ? At(lm->player_cover_pos, currentPointIndex) : nullptr;
  if (!point) return;
  peek::Transform& me = transform();
  peek::Vec3 dir = NormalizedOrZero(point->transform().position() - me.position());
  dir.y = 0.0f;
  // With the height removed, a point straight above or below leaves no horizontal direction to
  // face.
  if (glm::dot(dir, dir) < 1e-5f * 1e-5f) return;
  me.SetLocalRotation(
      peek::Slerp(me.localRotation(), peek::LookRotation(dir, peek::kUp), 10.0f * peek::Time::deltaTime()));
}

void PointToPointCover::AdjustBaseOffsetToGround() {
  if (!agent) return;
  const peek::Vec3 pos = transform().position();
  // The ray starts 1 m above the position and is 3 m long, so it finds ground down to 2 m below.
  const auto hit = peek::Physics::Raycast(pos + peek::kUp, peek::kDown, 3.0f,
                                          peek::Layers::GetMask({"Default", "Terrain"}));
  // Ground 0.1 m above the position gives -0.1, and 0.5 m above is held at -0.2. Ground below the
  // position gives 0.
  if (hit) nav::SetBaseOffset(*agent, peek::Clamp(pos.y - hit->point.y, -0.2f, 0.0f));
}

void PointToPointCover::AlignToGround() {
  peek::Transform& me = transform();
  const peek::Vec3 pos = me.position();
  const auto hit = peek::Physics::Raycast(pos + peek::kUp, peek::kDown, 2.0f);
  // Moves only the height, onto ground from 1 m above to 1 m below; on a miss the position stays
  // as it was.
  if (hit) me.SetPosition(peek::Vec3(pos.x, hit->point.y, pos.z));
}

void PointToPointCover::Describe(peek::TypeBuilder<PointToPointCover>& t) {
  // The component references are left out because FetchReferences finds them at run time.
  t.Field("canSprint", &PointToPointCover::canSprint)
      .Field("runSpeed", &PointToPointCover::runSpeed).RangeAbove(0)
      .Field("followSpeed", &PointToPointCover::followSpeed).Range(0, peek::kNoLimit)
      .Field("currentPointIndex", &PointToPointCover::currentPointIndex)
      .Field("isMoving", &PointToPointCover::isMoving)
      .Field("isInCover", &PointToPointCover::isInCover)
      .Method("StartMovement", &PointToPointCover::StartMovement)
      .Method("MoveToNextPointManual", &PointToPointCover::MoveToNextPointManual)
      .Method("StopMoving", &PointToPointCover::StopMoving)
      .Method("StartOrbitCamera", &PointToPointCover::StartOrbitCamera)
      .Method("ToggleCover", &PointToPointCover::ToggleCover)
      .Method("FreezeContraint", &PointToPointCover::FreezeContraint)
      .Method("UnFreezeContraints", &PointToPointCover::UnFreezeContraints)
      .Method("RotateTowardsTarget", &PointToPointCover::RotateTowardsTarget)
      .Method("AdjustBaseOffsetToGround", &PointToPointCover::AdjustBaseOffsetToGround)
      .Method("AlignToGround", &PointToPointCover::AlignToGround);
}
