// Sound output through OpenAL: one buffer per clip, a source per sound; finished one-shots are retired
// once per frame. Positions are world metres; the listener follows the AudioListener's object.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace peek {

namespace {

// Turns clips into OpenAL buffers and sounds into OpenAL sources. MakeSource configures and starts
// every source; the caller then files it either as a voice, which lives until StopVoice, or as a
// one-shot, which Update deletes once it has stopped. Buffers are shared between sources and kept
// until the backend is destroyed. The calls act on the current context, which the factory sets
// before it builds the object.
class OpenAlBackend : public AudioBackend {
public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  // The order matters: OpenAL refuses to delete a buffer still attached to a source, and a context
  // must be released before it is destroyed and its device closed.
  ~OpenAlBackend() override {
    for (auto& [id, s] : voices_) alDeleteSources(1, &s);
    for (ALuint s : oneShots_) alDeleteSources(1, &s);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  void PlayOneShot(const AudioClip& clip, Vec3 position, float volume, bool spatial) override {
    ALuint s = MakeSource(clip, position, volume, false, spatial);
    if (s) oneShots_.push_back(s);
  }

  int StartVoice(const AudioClip& clip, Vec3 position, float volume, bool loop, bool spatial) override {
    ALuint s = MakeSource(clip, position, volume, loop, spatial);
    if (!s) return 0;
    // Ids are incremented before use, so the first is 1 and 0 stays free to mean that no voice was
    // started.
    voices_[++lastVoice_] = s;
    return lastVoice_;
  }

  void UpdateVoice(int voice, Vec3 position, float volume) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSource3f(it->second, AL_POSITION, position.x, position.y, -position.z);
    alSourcef(it->second, AL_GAIN, volume);
  }

  void StopVoice(int voice) override {
    auto it = voices_.find(voice);
    // An id already stopped or never issued is ignored, so stopping twice does no harm.
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }

  // OpenAL is right-handed with -Z forward; our world has +Z forward, so z is mirrored.
  void SetListener(Vec3 position, Quat rotation) override {
    const Vec3 f = rotation * kForward;
    const Vec3 u = rotation * kUp;
    // OpenAL takes the forward vector first, then up. A world forward of (0, 0, 1) goes out as (0,
    // 0, -1).
    const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }
  void SetPaused(bool paused) override {
    std::vector<ALuint> all(oneShots_);
    for (auto& [id, s] : voices_) all.push_back(s);
    if (all.empty()) return;
    if (paused) alSourcePausev(static_cast<ALsizei>(all.size()), all.data());
    else alSourcePlayv(static_cast<ALsizei>(all.size()), all.data());
  }

  void Update() override {
    // Compacts the list in place: with sources 5, 6, 7 and 6 stopped, 5 and 7 move to the front
    // and the size becomes 2. Paused one-shots are not in the stopped state, so they survive a
    // pause.
    std::size_t kept = 0;
    for (ALuint s : oneShots_) {
      // Preset to stopped so that a failed query retires the source instead of keeping it for
      // good.
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) alDeleteSources(1, &s);
      else oneShots_[kept++] = s;
    }
    oneShots_.resize(kept);
  }

private:
  ALCdevice* device_;
  ALCcontext* context_;
  std::map<const AudioClip*, ALuint> buffers_;
  std::map<int, ALuint> voices_;
  std::vector<ALuint> oneShots_;
  int lastVoice_ = 0;

  // Uploads a clip on first use and finds it by address afterwards, so later changes to its
  // samples are not heard. The size is in bytes: 1000 samples make 2000.
  ALuint Buffer(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) return it->second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    buffers_[&clip] = b;
    return b;
  }

  ALuint MakeSource(const AudioClip& clip, Vec3 position, float volume, bool loop, bool spatial) {
    ALuint s = 0;
    alGenSources(1, &s);
    // Implementations limit the number of sources. On 0, a one-shot is dropped and StartVoice
    // returns no voice.
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(Buffer(clip)));
    alSourcef(s, AL_GAIN, volume);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // A non-spatial source is placed relative to the listener at distance zero, so it starts out
    // unaffected by where the listener stands.
    alSourcei(s, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (spatial) alSource3f(s, AL_POSITION, position.x, position.y, -position.z);
    else alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // Under OpenAL's default distance model the gain halves at 4 metres and is a quarter at 8.
    alSourcef(s, AL_REFERENCE_DISTANCE, 2.0f);  // metres at full volume
    alSourcePlay(s);
    return s;
  }
};

}  // namespace

// On failure, whatever was opened is released again and null returned; on success the backend
// takes over both handles. The error pointer may be null.
std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "the default device cannot be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (error) *error = "no context on the default device";
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace peek
