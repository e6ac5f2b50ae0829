// WAV decoding and the clip cache.
#include "platform/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/Log.h"
#include "platform/data/Content.h"

namespace peek {

namespace {

// Decodes 16-bit PCM WAV files into interleaved samples and shares each clip by path. JSON fields
// and direct path requests both go through Load, which answers from the cache or reads the whole
// file and hands its bytes to Decode. Errors travel upward as text: Decode names the problem, Load
// puts the path in front, and the caller logs it or fails the field. File integers are
// little-endian and are put together byte by byte, whatever the machine's own order.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}

}  // namespace

// Fills out while walking the chunks, so after a failure it may hold a format without samples;
// Load throws such a clip away.
bool AudioClip::Decode(const std::vector<std::uint8_t>& bytes, AudioClip& out, std::string* error) {
  const std::size_t n = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (n < 12 || std::string(reinterpret_cast<const char*>(b), 4) != "RIFF" ||
      std::string(reinterpret_cast<const char*>(b + 8), 4) != "WAVE")
    return Fail(error, "not a RIFF/WAVE file");
  bool haveFormat = false, haveData = false;
  int bits = 0;
  std::size_t at = 12;
  // Leaves room for a whole chunk header, so body never exceeds n and the subtraction in the size
  // check cannot wrap.
  while (at + 8 <= n) {
    const std::string id(reinterpret_cast<const char*>(b + at), 4);
    const std::uint32_t size = U32(b + at + 4);
    const std::size_t body = at + 8;
    if (size > n - body) return Fail(error, "chunk \"" + id + "\" runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return Fail(error, "format chunk too short");
      if (U16(b + body) != 1) return Fail(error, "only uncompressed PCM is supported");
      out.channels = U16(b + body + 2);
      out.sampleRate = static_cast<int>(U32(b + body + 4));
      bits = U16(b + body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Fail(error, "data chunk before the format chunk");
      if (bits != 16) return Fail(error, std::to_string(bits) + "-bit samples (expected 16-bit)");
      if (out.channels != 1 && out.channels != 2) return Fail(error, std::to_string(out.channels) + " channels (expected 1 or 2)");
      if (out.sampleRate <= 0 || out.sampleRate > 192000) return Fail(error, "bad sample rate");
      // Counts the samples of both channels together; an odd last byte is dropped.
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(U16(b + body + 2 * i));
      haveData = true;
      break;
    }
    // A 5-byte chunk with its body at 20 moves on to 26.
    at = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!haveFormat) return Fail(error, "no format chunk");
  if (!haveData) return Fail(error, "no data chunk");
  return true;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::ifstream in(Content::PathOf(path), std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open the sound file";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = std::make_shared<AudioClip>();
  clip->name = path;
  std::string why;
  if (!Decode(bytes, *clip, &why)) {
    if (error) *error = path + ": " + why;
    return nullptr;
  }
  // Reached only after a successful decode, so a path that failed is read again at the next
  // request.
  cache[path] = clip;
  return clip;
}

// Drops the cache's own references; a clip still held by a ClipRef lives on, and the next Load of
// its path decodes a second copy.
void AudioClip::ClearCache() { Cache().clear(); }

ClipRef ClipRef::FromPath(const std::string& path) {
  std::string err;
  ClipRef r;
  r.clip = AudioClip::Load(path, &err);
  if (!r.clip) {
    Log::Error(err);
    return ClipRef{};
  }
  r.path = path;
  return r;
}

bool FieldCodec<ClipRef>::Read(const nlohmann::json& j, ClipRef& v, LoadContext& ctx) {
  v = ClipRef{};
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail("expected a sound clip path or null, got " + JsonKindName(j));
  std::string err;
  // Set before loading, so a failed read leaves the path in v without a clip, whereas FromPath
  // returns both empty.
  v.path = j.get<std::string>();
  v.clip = AudioClip::Load(v.path, &err);
  if (!v.clip) return ctx.Fail(err);
  return true;
}

}  // namespace peek
