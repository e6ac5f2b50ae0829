// Start-up of the audio service (placeholder until the service lands).
#include "platform/audio/AudioModule.h"

namespace peek {
bool InitAudio(const PlatformOptions&, std::string*) { return true; }
void ShutdownAudio() {}
}  // namespace peek
