// Start-up of the app service (placeholder until the service lands).
#include "platform/app/AppServicesModule.h"

namespace peek {
bool InitAppServices(const PlatformOptions&, std::string*) { return true; }
void ShutdownAppServices() {}
}  // namespace peek
