// Start-up of the application services.
#include "platform/app/AppServicesModule.h"

#include "platform/app/AppServicesInternal.h"

namespace peek {
bool InitAppServices(const PlatformOptions& options, std::string*) {
  AppServices::Configure(options.render == RenderMode::Window);
  return true;
}
void ShutdownAppServices() { AppServices::Configure(false); }
}  // namespace peek
