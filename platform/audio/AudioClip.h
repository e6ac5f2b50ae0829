// Sound clips: PCM WAV files (16-bit, mono or stereo) under content/sounds/, loaded once per path.
// Content names a clip by its path ("sounds/gunshot.wav"), read into a ClipRef field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace peek {

struct AudioClip {
  std::string name;  ///< the content path it was loaded from
  int sampleRate = 22050;  ///< frames per second
  int channels = 1;        ///< 1 or 2
  std::vector<std::int16_t> samples;  ///< interleaved

  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }  ///< seconds

  // Decodes a RIFF/WAVE file held in memory; false with the problem in *error.
  static bool Decode(const std::vector<std::uint8_t>& bytes, AudioClip& out, std::string* error);
  // Loads and caches by content path; nullptr with "path: problem" in *error.
  static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string* error = nullptr);
  static void ClearCache();
};

struct ClipRef {
  std::string path;
  std::shared_ptr<const AudioClip> clip;
  const AudioClip* get() const { return clip.get(); }
  explicit operator bool() const { return clip != nullptr; }
  // Loads by path; an empty ClipRef (and one error line) when the clip cannot be read.
  static ClipRef FromPath(const std::string& path);
};

template <>
struct FieldCodec<ClipRef> {
  static const char* TypeName() { return "sound clip"; }
  static bool Read(const nlohmann::json& j, ClipRef& v, LoadContext& ctx);
  static nlohmann::json Write(const ClipRef& v) { return v.path.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.path); }
  static void Copy(const ClipRef& s, ClipRef& d, const CloneMap&) { d = s; }
};

}  // namespace peek
