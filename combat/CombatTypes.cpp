// Registers the combat component types.
#include "combat/AimBehaviour.h"
#include "combat/InteractiveWeapon.h"
#include "combat/ParticleSystemAutoDestroy.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "combat/WeaponUIManager.h"
#include "game_types.h"

// Ties each combat component class to the name it is registered under; it keeps no state of its
// own, and each class appears once, with a string that matches its class name.
void RegisterCombatTypes() {
  peek::RegisterComponent<ThirdPersonOrbitCam>("ThirdPersonOrbitCam");
  peek::RegisterComponent<AimBehaviour>("AimBehaviour");
  peek::RegisterComponent<ShootBehaviour>("ShootBehaviour");
  peek::RegisterComponent<InteractiveWeapon>("InteractiveWeapon");
  peek::RegisterComponent<WeaponUIManager>("WeaponUIManager");
  peek::RegisterComponent<ParticleSystemAutoDestroy>("ParticleSystemAutoDestroy");
}
