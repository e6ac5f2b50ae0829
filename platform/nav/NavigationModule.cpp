// Start-up of the nav service (placeholder until the service lands).
#include "platform/nav/NavigationModule.h"

namespace peek {
bool InitNavigation(const PlatformOptions&, std::string*) { return true; }
void ShutdownNavigation() {}
}  // namespace peek
