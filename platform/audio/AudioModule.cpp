// Start-up of the audio service: OpenAL output when asked for and available, otherwise no output (every
// sound is still recorded for tests and scripts).
#include "platform/audio/AudioModule.h"

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
std::unique_ptr<AudioService> g_service;
bool g_device = false;
}  // namespace

bool InitAudio(const PlatformOptions& options, std::string*) {
  if (!g_service || g_device != options.audioDevice) {
    g_service.reset();
    std::unique_ptr<AudioBackend> backend;
    if (options.audioDevice) {
      std::string why;
      backend = MakeOpenAlBackend(&why);
      if (!backend) Log::Warning("Audio: no output device (" + why + "); sounds are recorded only");
    }
    if (!backend) backend = MakeSilentBackend();
    g_service = std::make_unique<AudioService>(std::move(backend));
    g_device = options.audioDevice;
  }
  World::Get().AddService(g_service.get());
  Audio::ClearRecorded();
  AudioListener::SetPause(false);
  AudioListener::SetVolume(AudioListener::volume());  // a new backend starts at full gain
  RegisterComponent<AudioSource>("AudioSource");
  RegisterComponent<AudioListener>("AudioListener");
  return true;
}

void ShutdownAudio() {
  if (!g_service) return;
  World::Get().RemoveService(g_service.get());
  g_service.reset();
  AudioClip::ClearCache();
}

}  // namespace peek
