// The soldier's aiming mode: for now, the way out of it.
#include "combat/AimBehaviour.h"

#include "combat/ThirdPersonOrbitCam.h"
#include "soldier/BasicBehaviour.h"

void AimBehaviour::CallToggleAimOff() { StartRoutine(ToggleAimOff()); }

peek::Routine AimBehaviour::ToggleAimOff() {
  aim = false;
  co_await peek::WaitSeconds{0.3f};
  ThirdPersonOrbitCam* cam = behaviourManager ? behaviourManager->camScript.Get() : nullptr;
  if (cam) {
    cam->ResetTargetOffsets();
    cam->ResetMaxVerticalAngle();
  }
  co_await peek::WaitSeconds{0.05f};
  if (behaviourManager) behaviourManager->RevokeOverridingBehaviour(this);
}

void AimBehaviour::Describe(peek::TypeBuilder<AimBehaviour>& t) {
  t.Field("canSprint", &AimBehaviour::canSprint)
      .Field("aimTurnSmoothing", &AimBehaviour::aimTurnSmoothing)
      .Field("aim", &AimBehaviour::aim)
      .Method("CallToggleAimOff", &AimBehaviour::CallToggleAimOff);
}
