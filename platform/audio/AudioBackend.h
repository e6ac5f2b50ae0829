// The sound output behind the audio front end. The front end records every sound it starts (tests and
// scripts read the record) and hands it to a backend: OpenAL for the desktop game, or no output at all.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/math/Types.h"

namespace peek {

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual void PlayOneShot(const AudioClip& clip, Vec3 position, float volume, bool spatial) = 0;
  // A voice of an audio source; returns a handle > 0, or 0 when it cannot play.
  virtual int StartVoice(const AudioClip& clip, Vec3 position, float volume, bool loop, bool spatial) = 0;
  virtual void UpdateVoice(int voice, Vec3 position, float volume) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void SetListener(Vec3 position, Quat rotation) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void SetMasterGain(float gain) {}  // 0..1, scales everything heard
  virtual void Update() {}  // once per frame: retire finished sounds
};

// No output: the record is all there is (headless runs, tests, no device).
std::unique_ptr<AudioBackend> MakeSilentBackend();
// OpenAL on the default device; nullptr with the reason in *error when none can be opened.
std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string* error);

}  // namespace peek
