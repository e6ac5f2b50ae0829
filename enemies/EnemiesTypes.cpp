// Registers the cover-cycle enemy's component type.
#include "enemies/Enemy.h"
#include "game_types.h"

void RegisterEnemiesTypes() { peek::RegisterComponent<Enemy>("Enemy"); }
