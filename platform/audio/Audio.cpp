// The one-shot front end and the record of started sounds.
#include "platform/audio/Audio.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace peek {

namespace {
// A long desktop session would otherwise grow the record without end; tests and scripts read far fewer.
constexpr std::size_t kMaxRecorded = 4096;

struct AudioFront {
  AudioBackend* backend = nullptr;
  std::vector<RecordedSound> recorded;
  std::uint64_t total = 0;
};

AudioFront& Front() {
  static AudioFront front = [] {
    AudioFront f;
    f.recorded.reserve(kMaxRecorded);  // the first sounds of a level do not grow it
    return f;
  }();
  return front;
}
}  // namespace

void Audio::PlayClipAtPoint(const ClipRef& clip, const Vec3& position, float volume) {
  PlayClipAtPoint(clip.get(), position, volume);
}

void Audio::PlayClipAtPoint(const AudioClip* clip, const Vec3& position, float volume) {
  if (!clip) {
    Log::Warning("Audio.PlayClipAtPoint: no clip");
    return;
  }
  if (volume < 0.0f) volume = 0.0f;
  Record(*clip, position, volume, std::string());
  if (AudioBackend* b = Front().backend) b->PlayOneShot(*clip, position, volume, true);
}

void Audio::Record(const AudioClip& clip, const Vec3& position, float volume, const std::string& source) {
  auto& rec = Front().recorded;
  if (rec.size() >= kMaxRecorded) rec.erase(rec.begin(), rec.begin() + kMaxRecorded / 2);
  rec.push_back(RecordedSound{clip.name, position, volume, static_cast<double>(Time::time()), source, ++Front().total});
}

const std::vector<RecordedSound>& Audio::Recorded() { return Front().recorded; }
void Audio::ClearRecorded() { Front().recorded.clear(); }
std::uint64_t Audio::RecordedTotal() { return Front().total; }
AudioBackend* Audio::backend() { return Front().backend; }
void Audio::SetBackend(AudioBackend* backend) { Front().backend = backend; }

}  // namespace peek
