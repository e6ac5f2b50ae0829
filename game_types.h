// Registration of the game's component and record types, one function per game folder.
#pragma once

void RegisterGameTypes();

void RegisterFlowTypes();
void RegisterMovementTypes();
void RegisterSoldierTypes();
void RegisterControlsTypes();
void RegisterCombatTypes();
void RegisterServicesTypes();
void RegisterHealthTypes();
void RegisterEnemiesTypes();
void RegisterEnemyAiBrainTypes();
void RegisterEnemyAiBodyTypes();
void RegisterShopTypes();
void RegisterTimeTrialTypes();
void RegisterDemoTypes();
