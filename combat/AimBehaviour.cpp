// The soldier's aiming mode: entering and leaving it, the camera offsets, the turn and the crosshair.
#include "combat/AimBehaviour.h"

#include <algorithm>
#include <cmath>

#include "combat/CoverPointLookup.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "movement/PointToPointCover.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Gui.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/CoverBehaviour.h"

// Steers aiming through one flag, aim, which two timed routines switch. ToggleAimOn sets it, picks
// the camera's shoulder and then has behaviourManager override with this behaviour; ToggleAimOff
// clears it, resets the camera and gives the override back. In between, OnUpdate publishes the
// flag, LocalFixedUpdate hands the offsets to the camera and LocalLateUpdate turns the soldier.
// OnStart has to come first, because it fills the animator identifier and the cover reference the
// other steps read.
void AimBehaviour::OnStart() {
  aimBool = peek::Animator::StringToHash("Aim");
  pointToPointCover = GetComponent<PointToPointCover>();
}

void AimBehaviour::OnUpdate() {
  canSprint = !aim;
  // Aiming without a peek swaps the shoulder every frame; a peek keeps the side it chose.
  if (aim && !peekCorner) {
    aimCamOffset.x = -aimCamOffset.x;
    aimPivotOffset.x = -aimPivotOffset.x;
  }
  // Written every frame from the flag, so the routines only change aim and never touch this bool
  // themselves.
  if (peek::Animator* anim = behaviourManager ? behaviourManager->anim.Get() : nullptr) anim->SetBool(aimBool, aim);
}

void AimBehaviour::LocalFixedUpdate() {
  if (!aim || !behaviourManager) return;
  if (ThirdPersonOrbitCam* cam = behaviourManager->camScript.Get()) {
    cam->isCustomOffset = true;
    cam->targetPivotOffset = aimPivotOffset;
    cam->targetCamOffset = aimCamOffset;
  }
}

void AimBehaviour::LocalLateUpdate() { Rotating(); }
void AimBehaviour::AimManagement() { Rotating(); }

void AimBehaviour::Rotating() {
  if (!behaviourManager) return;
  peek::SceneObject* camera = behaviourManager->playerCamera.Get();
  ThirdPersonOrbitCam* cam = behaviourManager->camScript.Get();
  peek::Vec3 fwd = camera ? camera->transform().forward() : transform().forward();
  fwd.y = 0.0f;
  const float len = peek::Magnitude(fwd);
  // A camera looking straight up or down leaves almost nothing once y is dropped; the zero vector
  // then avoids dividing by a tiny length.
  fwd = len > 1e-5f ? fwd / len : peek::Vec3{0.0f};
  const peek::Quat goal = peek::Euler(0.0f, cam ? cam->angleH : 0.0f, 0.0f);
  const peek::Quat current = transform().rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps acos in its domain after rounding.
  const float c = std::min(std::fabs(peek::Dot(current, goal)), 1.0f);
  const float turn = c > 0.999999f ? 0.0f : 2.0f * std::acos(c) * 57.29578f;
  behaviourManager->lastDirection = peek::Vec3{peekCorner ? -fwd : fwd};
  // The share of the turn made this frame grows with the angle left: 90 degrees x 0.15 x 0.02 s
  // gives 0.27, about 24 degrees.
  transform().SetRotation(peek::Slerp(current, goal, turn * aimTurnSmoothing * peek::Time::deltaTime()));
  if (!peekCorner) peek::Log::Info("spine rotation else");
}

void AimBehaviour::CallToggleAimOn() { StartRoutine(ToggleAimOn()); }
void AimBehaviour::CallToggleAimOff() { StartRoutine(ToggleAimOff()); }

// The shoulder the camera looks over: the peek side, or, for covers taken by hand, the side the cover point's
// name gives (centred when it names none).
float AimBehaviour::ShoulderSign() const {
  // With h at -0.4 during a peek the sign is -1, so ToggleAimOn turns a pivot x of 0.5 into -0.5.
  // An h of exactly 0 counts as the right side.
  float s = 1.0f;
  if (peekCorner && behaviourManager) s = behaviourManager->h >= 0.0f ? 1.0f : -1.0f;
  const CoverBehaviour* cover = GetComponent<CoverBehaviour>();
  if (!cover || !cover->for_manually_cover) return s;
  const peek::SceneObject* point = CurrentCoverPoint(pointToPointCover.Get());
  if (!point) return s;
  if (point->name.find("right") != std::string::npos) return 1.0f;
  if (point->name.find("left") != std::string::npos) return -1.0f;
  return 0.0f;
}

// Both waits let frames pass, so behaviourManager is tested again after each one before it is
// used.
peek::Routine AimBehaviour::ToggleAimOn() {
  co_await peek::WaitSeconds{kAimOnFirstWait};
  if (!behaviourManager) co_return;
  // Someone else holds the soldier, or this behaviour already does: nothing to take over.
  if ((behaviourManager->behaviourLocked != 0 && behaviourManager->behaviourLocked != behaviourCode) ||
      behaviourManager->IsOverriding(this))
    co_return;
  aim = true;
  const float s = ShoulderSign();
  // The absolute value drops whatever sign an earlier aim or the swapping in OnUpdate left, so the
  // side depends on s alone.
  aimCamOffset.x = std::fabs(aimCamOffset.x) * s;
  aimPivotOffset.x = std::fabs(aimPivotOffset.x) * s;
  co_await peek::WaitSeconds{kAimOnSecondWait};
  if (!behaviourManager) co_return;
  // Clears the speed parameter before the override, so the animator does not keep the last
  // movement value while aiming.
  if (peek::Animator* anim = behaviourManager->anim.Get()) anim->SetFloat(speedFloat, 0.0f);
  behaviourManager->OverrideWithBehaviour(this);
}

peek::Routine AimBehaviour::ToggleAimOff() {
  // Cleared before the first wait, so LocalFixedUpdate has stopped writing the aim offsets by the
  // time the camera's targets are reset.
  aim = false;
  co_await peek::WaitSeconds{kAimOffFirstWait};
  ThirdPersonOrbitCam* cam = behaviourManager ? behaviourManager->camScript.Get() : nullptr;
  if (cam) {
    cam->ResetTargetOffsets();
    cam->ResetMaxVerticalAngle();
  }
  co_await peek::WaitSeconds{kAimOffSecondWait};
  if (behaviourManager) behaviourManager->RevokeOverridingBehaviour(this);
}

peek::Rect AimBehaviour::CrosshairRect(int screenWidth, int screenHeight, int textureWidth, int textureHeight) {
  const float w = static_cast<float>(textureWidth);
  const float h = static_cast<float>(textureHeight);
  // A 1921-pixel width halves to 960, and a 64-pixel texture then starts at 928.
  return {static_cast<float>(screenWidth / 2) - w * 0.5f, static_cast<float>(screenHeight / 2) - h * 0.5f, w, h};
}

void AimBehaviour::OnInterfacePass() {
  const PointToPointCover* p2p = pointToPointCover.Get();
  // Tied to standing in cover, not to aim, so the crosshair also shows before aiming begins.
  if (!crosshair || !p2p || !p2p->isInCover) return;
  peek::Gui::DrawTexture(CrosshairRect(peek::Screen::width(), peek::Screen::height(), crosshair.width, crosshair.height),
                         crosshair);
}

void AimBehaviour::Describe(peek::TypeBuilder<AimBehaviour>& t) {
  t.Field("canSprint", &AimBehaviour::canSprint)
      .Field("crosshair", &AimBehaviour::crosshair)
      .Field("aimTurnSmoothing", &AimBehaviour::aimTurnSmoothing).Range(0, peek::kNoLimit)
      .Field("aimPivotOffset", &AimBehaviour::aimPivotOffset)
      .Field("aimCamOffset", &AimBehaviour::aimCamOffset)
      .Field("aim", &AimBehaviour::aim)
      .Field("peekCorner", &AimBehaviour::peekCorner)
      .Method("CallToggleAimOn", &AimBehaviour::CallToggleAimOn)
      .Method("CallToggleAimOff", &AimBehaviour::CallToggleAimOff)
      .Method("AimManagement", &AimBehaviour::AimManagement);
}
