// Registers the service component types.
#include "game_types.h"
#include "services/AdsManager.h"
#include "services/AnalyticsInitialize.h"

// Registers each service component under a string equal to its class name, AdsManager and
// AnalyticsInitialize.
void RegisterServicesTypes() {
  peek::RegisterComponent<AdsManager>("AdsManager");
  peek::RegisterComponent<AnalyticsInitialize>("AnalyticsInitialize");
}
