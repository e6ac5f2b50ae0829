// Registers the combat component types.
#include "combat/AimBehaviour.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "game_types.h"

void RegisterCombatTypes() {
  peek::RegisterComponent<ThirdPersonOrbitCam>("ThirdPersonOrbitCam");
  peek::RegisterComponent<AimBehaviour>("AimBehaviour");
  peek::RegisterComponent<ShootBehaviour>("ShootBehaviour");
}
