// What game code calls to make sound: one-shot clips at a world position, and the record of every
// sound started (which clip, where, how loud, when) that tests and scenario scripts read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Types.h"

namespace peek {

class AudioBackend;

struct RecordedSound {
  std::string clip;       ///< content path of the clip
  Vec3 position{0.0f};
  float volume = 1.0f;
  double time = 0.0;      ///< game-clock seconds when it started
  std::string source;     ///< name of the object of the audio source; empty for a one-shot at a point
  std::uint64_t sequence = 0;  ///< 1 for the first sound of the process, then one more per sound
};

class Audio {
public:
  // Plays `clip` once at a world position; volume 1 is the clip's own level. [>= 0]
  static void PlayClipAtPoint(const ClipRef& clip, const Vec3& position, float volume = 1.0f);
  static void PlayClipAtPoint(const AudioClip* clip, const Vec3& position, float volume = 1.0f);

  // The most recent sounds, oldest first (the oldest are dropped past a few thousand).
  static const std::vector<RecordedSound>& Recorded();
  static void ClearRecorded();
  // Number of sounds started so far; the next sound gets this plus one as its sequence.
  static std::uint64_t RecordedTotal();

  // The front end's backend; set by the audio service.
  static AudioBackend* backend();
  static void SetBackend(AudioBackend* backend);
  // Records a sound started by an audio source (used by AudioSource).
  static void Record(const AudioClip& clip, const Vec3& position, float volume, const std::string& source);
};

}  // namespace peek
