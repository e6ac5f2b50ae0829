// Registers the soldier's behaviour component types: the manager, the base and the locomotion and cover behaviours.
#include "game_types.h"
#include "soldier/BasicBehaviour.h"
#include "soldier/CoverBehaviour.h"
#include "soldier/GenericBehaviour.h"
#include "soldier/MoveBehaviour.h"

void RegisterSoldierTypes() {
  peek::RegisterComponent<BasicBehaviour>("BasicBehaviour");
  peek::RegisterComponent<GenericBehaviour>("GenericBehaviour");
  peek::RegisterComponent<MoveBehaviour>("MoveBehaviour");
  peek::RegisterComponent<CoverBehaviour>("CoverBehaviour");
}
