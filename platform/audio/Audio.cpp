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

constexpr std::size_t kNameRoom = 64;  // characters a record's names hold without growing

struct AudioFront {
  AudioBackend* backend = nullptr;
  std::vector<RecordedSound> recorded;
  // Name buffers of records that went, handed to new records so a sound in play allocates nothing.
  std::vector<std::string> spareNames;
  std::uint64_t total = 0;

  std::string TakeName(const std::string& text) {
    std::string s;
    if (!spareNames.empty()) {
      s = std::move(spareNames.back());
      spareNames.pop_back();
    }
    s.assign(text);
    return s;
  }
  void Recycle(RecordedSound& r) {
    spareNames.push_back(std::move(r.clip));
    spareNames.push_back(std::move(r.source));
  }
};

AudioFront& Front() {
  static AudioFront front = [] {
    AudioFront f;
    f.recorded.reserve(kMaxRecorded);  // the first sounds of a level do not grow it
    f.spareNames.reserve(kMaxRecorded * 2 + 2);
    for (std::size_t i = 0; i < kMaxRecorded * 2; ++i) f.spareNames.emplace_back().reserve(kNameRoom);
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
  AudioFront& f = Front();
  auto& rec = f.recorded;
  if (rec.size() >= kMaxRecorded) {
    for (std::size_t i = 0; i < kMaxRecorded / 2; ++i) f.Recycle(rec[i]);
    rec.erase(rec.begin(), rec.begin() + kMaxRecorded / 2);
  }
  rec.push_back(RecordedSound{f.TakeName(clip.name), position, volume, static_cast<double>(Time::time()),
                              f.TakeName(source), ++f.total});
}

const std::vector<RecordedSound>& Audio::Recorded() { return Front().recorded; }
void Audio::ClearRecorded() {
  AudioFront& f = Front();
  for (RecordedSound& r : f.recorded) f.Recycle(r);
  f.recorded.clear();
}
std::uint64_t Audio::RecordedTotal() { return Front().total; }
AudioBackend* Audio::backend() { return Front().backend; }
void Audio::SetBackend(AudioBackend* backend) { Front().backend = backend; }

}  // namespace peek
