// The enemy's locomotion parameters, root motion, aim request and aim pose.
#include "enemy_ai/EnemyAnimation.h"

#include <algorithm>
#include <cmath>

#include "enemy_ai/StateController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

using namespace peek;

namespace EnemyAI {

namespace {

// A direction shorter than this gives no heading, metres.
constexpr float kAnimMinHeading = 0.05f;
// A path end closer than this is not turned toward: the enemy stands on it, metres.
constexpr float kAnimMinTurnDistance = 0.5f;
// Seconds over which the spine blends into the aim after the weapon comes up.
constexpr float kAnimAimBlendTime = 0.15f;

Vec3 FlatOnGround(const Vec3& v) { return {v.x, 0.0f, v.z}; }

SceneObject* FindDescendantNamed(SceneObject& root, std::string_view name) {
  for (Transform* child : root.transform().children()) {
    if (child->owner().name == name) return &child->owner();
    if (SceneObject* found = FindDescendantNamed(child->owner(), name)) return found;
  }
  return nullptr;
}

}  // namespace

void EnemyAnimation::Describe(TypeBuilder<EnemyAnimation>& t) {
  t.Field("currentAimAngleGap", &EnemyAnimation::currentAimAngleGap)
      .Field("angularSpeed", &EnemyAnimation::angularSpeed)
      .Field("pendingAim", &EnemyAnimation::pendingAim_)
      .Method("AbortPendingAim", &EnemyAnimation::AbortPendingAim)
      .Method("ActivatePendingAim", &EnemyAnimation::ActivatePendingAim)
      .Method("OnRootMotion", &EnemyAnimation::OnRootMotion);
}

void EnemyAnimation::OnCreate() {
  controller_ = GetComponent<StateController>();
  nav_ = GetComponent<NavMeshAgent>();
  Animator* animator = GetComponent<Animator>();
  anim = animator;
  // The enemy turns with its animation (root motion), not with the agent.
  if (NavMeshAgent* agent = nav_.Get()) agent->updateRotation = false;
  initialRootRotation_ = transform().localEulerAngles();
  if (animator) {
    if (Transform* hips = animator->GetBoneTransform(HumanBone::Hips)) {
      hips_ = &hips->owner();
      initialHipsRotation_ = hips->localEulerAngles();
    }
    if (Transform* spine = animator->GetBoneTransform(HumanBone::Spine)) {
      spine_ = &spine->owner();
      initialSpineRotation_ = spine->localEulerAngles();
    }
    animator->SetTrigger("ChangeWeapon");
    const StateController* c = controller_.Get();
    animator->SetInteger("Weapon", c && c->classStats ? static_cast<int>(c->classStats->weaponType) : 0);
    if (Transform* hand = animator->GetBoneTransform(HumanBone::RightHand))
      for (Transform* child : hand->children())
        if (SceneObject* muzzle = FindDescendantNamed(child->owner(), "muzzle")) {
          gunMuzzle = muzzle;
          break;
        }
  }
  // Alive, the body follows its animation; the bodies on the bones only take over at death.
  owner().ForEachComponentInChildren<Rigidbody>([](Rigidbody& body) { body.SetIsKinematic(true); }, true);
  lastRotation_ = transform().rotation();
}

void EnemyAnimation::AbortPendingAim() {
  pendingAim_ = false;
  if (StateController* c = controller_.Get()) c->SetAiming(false);
}

void EnemyAnimation::Setup(float speed, float angle, Vec3 strafeDirection) {
  const StateController* c = controller_.Get();
  Animator* animator = anim.Get();
  if (!c || !c->generalStats || !animator) return;
  const GeneralStats& stats = *c->generalStats;
  const float dt = Time::deltaTime();
  angularSpeed = stats.angleResponseTime > 0.0f ? angle * kDegToRad / stats.angleResponseTime : 0.0f;
  animator->SetFloat("Speed", speed, stats.speedDampTime, dt);
  animator->SetFloat("H", strafeDirection.x, stats.speedDampTime, dt);
  animator->SetFloat("V", strafeDirection.z, stats.speedDampTime, dt);
  animator->SetFloat("AngularSpeed", angularSpeed, stats.angularSpeedDampTime, dt);
}

// Speed and strafe direction come from where the agent wants to go; the heading from the target while the
// enemy keeps its eyes on it, else from the agent's motion, else from the end of its path (an agent held at
// speed 0 with a destination turns toward it on the spot).
void EnemyAnimation::OnUpdate() {
  StateController* c = controller_.Get();
  NavMeshAgent* agent = nav_.Get();
  if (!c || !agent || !c->generalStats) return;
  const Vec3 position = transform().position();
  const Vec3 desired = FlatOnGround(agent->desiredVelocity());
  const float speed = Magnitude(desired);

  Vec3 heading{0.0f};
  if (c->focusSight && !IsNoPoint(c->personalTarget)) heading = FlatOnGround(c->personalTarget - position);
  else if (speed > kAnimMinHeading) heading = desired;
  else if (agent->hasPath()) heading = FlatOnGround(agent->destination() - position);
  if (!c->focusSight && speed <= kAnimMinHeading && Magnitude(heading) < kAnimMinTurnDistance) heading = Vec3{0.0f};

  const Vec3 forward = FlatOnGround(transform().forward());
  float angle = Magnitude(heading) > kAnimMinHeading ? SignedAngle(forward, heading, kUp) : 0.0f;
  // Inside the dead zone the enemy counts as facing its goal: no turn, so no flicker.
  if (std::fabs(angle) <= c->generalStats->angleDeadzone) angle = 0.0f;
  turnSpeed_ = angle;

  const Vec3 strafe = speed > kAnimMinHeading ? transform().InverseTransformDirection(desired / speed) : Vec3{0.0f};
  Setup(speed, angle, strafe);

  if (pendingAim_ && c->focusSight && !IsNoPoint(c->personalTarget)) {
    const Vec3 toTarget = FlatOnGround(c->personalTarget - position);
    if (Magnitude(toTarget) < kAnimMinHeading || AngleBetween(forward, toTarget) <= kFacingAngle) {
      c->SetAiming(true);
      pendingAim_ = false;
    }
  }
}

void EnemyAnimation::OnRootMotion() {
  Animator* animator = anim.Get();
  NavMeshAgent* agent = nav_.Get();
  const StateController* c = controller_.Get();
  if (!animator || !agent || !c) return;
  const float dt = Time::deltaTime();
  if (!(Time::timeScale() > 0.0f) || !(dt > 0.0f)) return;
  // The animation sets the pace; the path sets the way (a strafing enemy walks sideways along it).
  const float pace = Magnitude(animator->deltaPosition()) / dt;
  const Vec3 desired = FlatOnGround(agent->desiredVelocity());
  const float desiredSpeed = Magnitude(desired);
  agent->SetVelocity(desiredSpeed > kAnimMinHeading ? desired * (pace / desiredSpeed) : Vec3{0.0f});
  if (!c->Strafing()) {
    transform().SetRotation(animator->deltaRotation() * transform().rotation());
  } else if (turnSpeed_ != 0.0f) {
    // Strafing keeps the legs' heading out of the turn: the body turns to the target by itself, at the rate the
    // animation would, never past it.
    const float step = std::min(std::fabs(turnSpeed_), std::fabs(angularSpeed) * kRadToDeg * dt);
    transform().SetRotation(AngleAxis(turnSpeed_ > 0.0f ? step : -step, kUp) * transform().rotation());
  }
  lastRotation_ = transform().rotation();
}

// After the animation: the spine turns the raised gun onto the target, and the gap that is left is measured.
void EnemyAnimation::OnLateUpdate() {
  StateController* c = controller_.Get();
  if (!c) return;
  SceneObject* muzzle = gunMuzzle.Get();
  const bool aiming = c->Aiming();
  timeCountAim_ = aiming ? timeCountAim_ + Time::deltaTime() : 0.0f;
  timeCountGuard_ = aiming ? 0.0f : timeCountGuard_ + Time::deltaTime();

  if (Animator* animator = anim.Get(); animator && c->classStats) {
    const ClassStats& cls = *c->classStats;
    Transform* leftArm = animator->GetBoneTransform(HumanBone::LeftUpperArm);
    if (leftArm && aiming && cls.weaponType == WeaponType::SHORT)
      leftArm->SetLocalRotation(leftArm->localRotation() * Euler(cls.leftArmAim));
    if (leftArm && !aiming && cls.weaponType == WeaponType::LONG)
      leftArm->SetLocalRotation(leftArm->localRotation() * Euler(cls.leftArmGuard));
  }

  const Vec3 target = c->personalTarget;
  if (aiming && !IsNoPoint(target)) {
    const float yaw = SignedAngle(FlatOnGround(transform().forward()), FlatOnGround(target - transform().position()), kUp);
    if (std::fabs(yaw) > kUnstuckAimAngle) {
      // Too far round for the spine: lower the weapon for a moment while the body turns.
      c->StartRoutine(c->UnstuckAim(1.0f));
    } else if (SceneObject* spine = spine_.Get(); spine && muzzle) {
      const float blend = Clamp01(timeCountAim_ / kAnimAimBlendTime);
      // Two passes: turning the spine also moves the muzzle, so the second pass takes up the parallax.
      for (int pass = 0; pass < 2; ++pass) {
        const Vec3 gun = muzzle->transform().forward();
        const Vec3 want = Normalized(target - muzzle->transform().position());
        if (Magnitude(want) < kEpsilon) break;
        const Quat turn = Slerp(kIdentity, FromToRotation(gun, want), blend);
        spine->transform().SetRotation(turn * spine->transform().rotation());
      }
      if (c->classStats && c->classStats->aimOffset != kZero3)
        spine->transform().SetLocalRotation(spine->transform().localRotation() * Euler(c->classStats->aimOffset));
    }
  }
  if (muzzle && !IsNoPoint(target))
    currentAimAngleGap = AngleBetween(muzzle->transform().forward(), target - muzzle->transform().position());
  else
    currentAimAngleGap = 180.0f;
}

}  // namespace EnemyAI
