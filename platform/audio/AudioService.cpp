// Per-frame audio work.
#include "platform/audio/AudioService.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace peek {

// Hands the owned backend to the Audio front end as a raw pointer. Each frame it advances the
// sources, then passes on the listener's pose and lets the backend tidy up.
AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  Audio::SetBackend(backend_.get());
}

AudioService::~AudioService() {
  // Cleared only while it is still this service's backend, so one installed later by someone else
  // stays in place.
  if (Audio::backend() == backend_.get()) Audio::SetBackend(nullptr);
}

void AudioService::OnRender() {
  World& w = World::Get();
  const float dt = w.clock().unscaledDeltaTime;
  w.ForEachComponent<AudioSource>([dt](AudioSource& s) {
    if (s.isActiveAndEnabled()) s.Advance(dt);
  });
  if (AudioListener* l = w.FindComponent<AudioListener>()) backend_->SetListener(l->transform().position(), l->transform().rotation());
  backend_->Update();
}

void AudioService::OnSceneUnloading() {
  for (AudioSource* s : World::Get().FindComponents<AudioSource>(true)) s->Stop();
}

}  // namespace peek
