// Start-up of the physics service (placeholder until the service lands).
#include "platform/physics/PhysicsModule.h"

namespace peek {
bool InitPhysics(const PlatformOptions&, std::string*) { return true; }
void ShutdownPhysics() {}
}  // namespace peek
