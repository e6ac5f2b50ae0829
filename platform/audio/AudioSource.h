// An audio source: a clip played from its object's position, once or looping, started by code or when
// the object becomes active (playOnAwake). Playback time runs on the host clock and stops while the
// listener is paused.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

class AudioSource : public Component {
public:
  ClipRef clip;
  float volume = 1.0f;        ///< [0, 1]
  bool loop = false;
  bool playOnAwake = true;
  bool spatial = true;        ///< false: heard at the same level everywhere (interface sounds)

  static void Describe(TypeBuilder<AudioSource>& t);

  void Play();
  void Stop();
  // Plays a clip over whatever the source plays, without changing its clip.
  void PlayOneShot(const ClipRef& other, float volumeScale = 1.0f);
  bool isPlaying() const { return playing_; }
  float time() const { return elapsed_; }  ///< seconds into the clip

  // Called by the audio service each frame.
  void Advance(float unscaledDelta);

  void OnEnable() override;
  void OnDisable() override;

private:
  bool playing_ = false;
  float elapsed_ = 0.0f;
  int voice_ = 0;
  bool awoken_ = false;
};

}  // namespace peek
