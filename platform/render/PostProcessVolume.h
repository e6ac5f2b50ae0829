// Post-processing: a volume whose profile carries colour grading (saturation, brightness, contrast) and
// bloom (intensity, threshold). Game code writes these values every frame; the renderer reads them from
// the first enabled global volume when it composes the frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

struct ColorGrading {
  bool enabled = true;
  float saturation = 0.0f;  ///< -100 (grey) .. 100 (twice as vivid)
  float brightness = 0.0f;  ///< -100 (black) .. 100 (twice as bright)
  float contrast = 0.0f;    ///< -100 (flat grey) .. 100
};

struct Bloom {
  bool enabled = true;
  float intensity = 0.0f;  ///< 0 (off) .. 20; glow added around bright areas
  float threshold = 0.8f;  ///< brightness (0..1 of white) from which a pixel glows
};

struct PostProcessProfile {
  ColorGrading colorGrading;
  Bloom bloom;
};

class PostProcessVolume : public Component {
public:
  bool isGlobal = true;  ///< only global volumes are supported: the whole frame is graded
  float weight = 1.0f;   ///< 0..1: how much of the grading and bloom applies
  PostProcessProfile profile;

  static void Describe(TypeBuilder<PostProcessVolume>& t);

  // The active volume the renderer uses, or nullptr.
  static PostProcessVolume* Active();
};

template <> struct FieldCodec<ColorGrading> {
  static const char* TypeName() { return "colour grading"; }
  static bool Read(const nlohmann::json& j, ColorGrading& v, LoadContext& ctx);
  static nlohmann::json Write(const ColorGrading& v);
  static void Copy(const ColorGrading& s, ColorGrading& d, const CloneMap&) { d = s; }
};

template <> struct FieldCodec<PostProcessProfile> {
  static const char* TypeName() { return "post-processing profile"; }
  static bool Read(const nlohmann::json& j, PostProcessProfile& v, LoadContext& ctx);
  static nlohmann::json Write(const PostProcessProfile& v);
  static void Copy(const PostProcessProfile& s, PostProcessProfile& d, const CloneMap&) { d = s; }
};

template <> struct FieldCodec<Bloom> {
  static const char* TypeName() { return "bloom"; }
  static bool Read(const nlohmann::json& j, Bloom& v, LoadContext& ctx);
  static nlohmann::json Write(const Bloom& v);
  static void Copy(const Bloom& s, Bloom& d, const CloneMap&) { d = s; }
};

}  // namespace peek
