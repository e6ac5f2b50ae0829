// Start-up of the render service (placeholder until the service lands).
#include "platform/render/RenderModule.h"

namespace peek {
bool InitRender(const PlatformOptions&, std::string*) { return true; }
void ShutdownRender() {}
}  // namespace peek
