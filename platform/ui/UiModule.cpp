// Start-up of the ui service (placeholder until the service lands).
#include "platform/ui/UiModule.h"

namespace peek {
bool InitUi(const PlatformOptions&, std::string*) { return true; }
void ShutdownUi() {}
}  // namespace peek
