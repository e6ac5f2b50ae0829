// Start-up of the input service (placeholder until the service lands).
#include "platform/input/InputModule.h"

namespace peek {
bool InitInput(const PlatformOptions&, std::string*) { return true; }
void ShutdownInput() {}
}  // namespace peek
