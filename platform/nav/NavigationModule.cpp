// Start-up of the navigation service and registration of its component types.
#include "platform/nav/NavigationModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationService.h"

namespace peek {

namespace {
// Owns the one navigation service and connects it to the World. The first InitNavigation creates
// and publishes it, a repeated call only clears it, and ShutdownNavigation disconnects it before
// destroying it.
std::unique_ptr<NavigationService> g_service;
}

bool InitNavigation(const PlatformOptions&, std::string*) {
  if (!g_service) {
    g_service = std::make_unique<NavigationService>();
    NavigationService::SetInstance(g_service.get());
  } else {
    g_service->Clear();
  }
  World::Get().AddService(g_service.get());
  // The types may still be registered from before a shutdown; one name is checked for both.
  if (!TypeRegistry::Get().Find("NavMeshAgent")) {
    RegisterComponent<NavMeshAgent>("NavMeshAgent");
    RegisterComponent<NavMeshSource>("NavMeshSource");
  }
  return true;
}

void ShutdownNavigation() {
  if (!g_service) return;
  World::Get().RemoveService(g_service.get());
  g_service->Clear();
  NavigationService::SetInstance(nullptr);
  g_service.reset();
}

}  // namespace peek
