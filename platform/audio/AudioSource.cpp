// Audio sources, the listener's pause and the master volume.
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Scalar.h"

namespace peek {

namespace {
// Keeps the pause flag and master volume that all sources share, and gives each source its own
// playback clock. Play starts a backend voice and resets that clock; Advance moves it on and calls
// Stop at the clip's end. Since the end is worked out here, sources also finish when the backend
// makes no sound. A voice of 0 means the source holds none.
bool g_paused = false;
float g_volume = 1.0f;
}

float AudioListener::volume() { return g_volume; }
void AudioListener::SetVolume(float volume) {
  g_volume = Clamp01(volume);
  if (AudioBackend* b = Audio::backend()) b->SetMasterGain(g_volume);
}

bool AudioListener::pause() { return g_paused; }
void AudioListener::SetPause(bool paused) {
  // Repeats must not reach the backend: in OpenAL, playing a source that already plays restarts it
  // from the beginning.
  if (g_paused == paused) return;
  g_paused = paused;
  if (AudioBackend* b = Audio::backend()) b->SetPaused(paused);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume).Range(0, 1)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatial", &AudioSource::spatial)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource on \"" + owner().name + "\": no clip to play");
    return;
  }
  // Releases the earlier voice first; overwriting its id would leave it sounding with nothing able
  // to stop it.
  Stop();
  const float v = Clamp01(volume);
  Audio::Record(*clip.get(), transform().position(), v, owner().name);
  if (AudioBackend* b = Audio::backend()) voice_ = b->StartVoice(*clip.get(), transform().position(), v, loop, spatial);
  playing_ = true;
  elapsed_ = 0.0f;
}

void AudioSource::Stop() {
  if (voice_ != 0)
    if (AudioBackend* b = Audio::backend()) b->StopVoice(voice_);
  voice_ = 0;
  playing_ = false;
  elapsed_ = 0.0f;
}

void AudioSource::PlayOneShot(const ClipRef& other, float volumeScale) {
  if (!other) {
    Log::Warning("AudioSource on \"" + owner().name + "\": PlayOneShot without a clip");
    return;
  }
  // The scale has no upper limit: volume 0.5 with scale 3 gives 1.5. A negative scale gives
  // silence.
  const float v = Clamp01(volume) * std::max(0.0f, volumeScale);
  Audio::Record(*other.get(), transform().position(), v, owner().name);
  if (AudioBackend* b = Audio::backend()) b->PlayOneShot(*other.get(), transform().position(), v, spatial);
}

void AudioSource::Advance(float unscaledDelta) {
  if (!playing_ || AudioListener::pause()) return;
  elapsed_ += unscaledDelta;
  const float length = clip ? clip.get()->length() : 0.0f;
  // Wraps by subtraction to keep the remainder: 4.5 s into a 2 s clip becomes 0.5 s. A zero length
  // would loop forever here, so it takes the other branch and stops.
  if (loop && length > 0.0f) {
    while (elapsed_ >= length) elapsed_ -= length;
  } else if (elapsed_ >= length) {
    Stop();
    return;
  }
  if (voice_ != 0)
    if (AudioBackend* b = Audio::backend()) b->UpdateVoice(voice_, transform().position(), Clamp01(volume));
}

void AudioSource::OnEnable() {
  // Only the first enabling can start the clip; the flag is set even if nothing was played then.
  if (playOnAwake && clip && !awoken_) Play();
  awoken_ = true;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace peek
