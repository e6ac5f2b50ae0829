// Start-up of the anim service (placeholder until the service lands).
#include "platform/anim/AnimationModule.h"

namespace peek {
bool InitAnimation(const PlatformOptions&, std::string*) { return true; }
void ShutdownAnimation() {}
}  // namespace peek
