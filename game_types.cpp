// Registers every game component type with the type registry. Called once by the host before content loads.
#include "game_types.h"

void RegisterGameTypes() {
  RegisterFlowTypes();
  RegisterServicesTypes();
  RegisterSoldierTypes();
  RegisterCombatTypes();
  RegisterMovementTypes();
  RegisterControlsTypes();
  RegisterHealthTypes();
  RegisterEnemiesTypes();
  RegisterEnemyAiBrainTypes();
  RegisterEnemyAiBodyTypes();
  RegisterShopTypes();
  RegisterTimeTrialTypes();
  RegisterDemoTypes();
}
