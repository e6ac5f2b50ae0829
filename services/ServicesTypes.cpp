// Registers the service component types.
#include "game_types.h"
#include "services/AdsManager.h"

void RegisterServicesTypes() { peek::RegisterComponent<AdsManager>("AdsManager"); }
