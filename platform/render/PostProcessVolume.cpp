// Post-processing volume fields and lookup.
#include "platform/render/PostProcessVolume.h"

#include <tuple>

#include "platform/core/FieldRange.h"
#include "platform/core/World.h"

namespace peek {

namespace {
// Reads the keys of a settings object; unknown keys are refused so a typo does not pass silently, and a value
// outside its setting's range refuses the file as any other field's does.
template <class S>
bool ReadSettings(const nlohmann::json& j, LoadContext& ctx,
                  std::initializer_list<std::tuple<const char*, float S::*, FieldRange>> floats, bool S::*enabled,
                  S& v) {
  // An empty object passes and leaves v as it was: keys that are absent keep the values v already
  // holds, normally the defaults in the struct.
  if (!j.is_object()) return ctx.Fail("expected an object, got " + JsonKindName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::Scope scope(ctx, it.key());
    // Handled apart from the table because it is a bool member, while the table holds pointers to
    // float members.
    if (it.key() == "enabled") {
      if (!FieldCodec<bool>::Read(it.value(), v.*enabled, ctx)) return false;
      continue;
    }
    bool known = false;
    for (const auto& [name, member, range] : floats) {
      if (it.key() == name) {
        // The range is checked before the value is read, so a saturation of 150 never reaches the
        // member. Keys accepted earlier in the loop have already been written, so v may be partly
        // changed when this returns false.
        if (!range.Check(it.value(), ctx) || !FieldCodec<float>::Read(it.value(), v.*member, ctx)) return false;
        known = true;
      }
    }
    if (!known) return ctx.Fail("unknown setting");
  }
  return true;
}
}  // namespace

bool FieldCodec<ColorGrading>::Read(const nlohmann::json& j, ColorGrading& v, LoadContext& ctx) {
  // Each row ties a key to its member and bounds. The keys must match those in Write, since
  // ReadSettings refuses a key it does not find here.
  return ReadSettings<ColorGrading>(j, ctx,
                                    {{"saturation", &ColorGrading::saturation, {-100, 100}},
                                     {"brightness", &ColorGrading::brightness, {-100, 100}},
                                     {"contrast", &ColorGrading::contrast, {-100, 100}}},
                                    &ColorGrading::enabled, v);
}

nlohmann::json FieldCodec<ColorGrading>::Write(const ColorGrading& v) {
  // A braced list made up of string-first pairs becomes a JSON object, not an array.
  return {{"enabled", v.enabled}, {"saturation", v.saturation}, {"brightness", v.brightness}, {"contrast", v.contrast}};
}

bool FieldCodec<Bloom>::Read(const nlohmann::json& j, Bloom& v, LoadContext& ctx) {
  // The same bounds are applied again as clamps in RenderService::Collect, because values written
  // by game code while running do not pass through this reader.
  return ReadSettings<Bloom>(j, ctx, {{"intensity", &Bloom::intensity, {0, 20}}, {"threshold", &Bloom::threshold, {0, 1}}},
                             &Bloom::enabled, v);
}

nlohmann::json FieldCodec<Bloom>::Write(const Bloom& v) {
  return {{"enabled", v.enabled}, {"intensity", v.intensity}, {"threshold", v.threshold}};
}

bool FieldCodec<PostProcessProfile>::Read(const nlohmann::json& j, PostProcessProfile& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected an object, got " + JsonKindName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::Scope scope(ctx, it.key());
    if (it.key() == "colorGrading") {
      // Both groups are optional, and each reader fills its part of v in place, so a profile with
      // only "bloom" keeps its colour grading unchanged.
      if (!FieldCodec<ColorGrading>::Read(it.value(), v.colorGrading, ctx)) return false;
    } else if (it.key() == "bloom") {
      if (!FieldCodec<Bloom>::Read(it.value(), v.bloom, ctx)) return false;
    } else {
      return ctx.Fail("unknown settings group (expected \"colorGrading\" or \"bloom\")");
    }
  }
  return true;
}

nlohmann::json FieldCodec<PostProcessProfile>::Write(const PostProcessProfile& v) {
  return {{"colorGrading", FieldCodec<ColorGrading>::Write(v.colorGrading)},
          {"bloom", FieldCodec<Bloom>::Write(v.bloom)}};
}

void PostProcessVolume::Describe(TypeBuilder<PostProcessVolume>& t) {
  t.Field("isGlobal", &PostProcessVolume::isGlobal)
      .Field("weight", &PostProcessVolume::weight).Range(0, 1)
      .Field("profile", &PostProcessVolume::profile);
}

PostProcessVolume* PostProcessVolume::Active() {
  // A volume of weight 0 is passed over, so it does not take the place of another one that has an
  // effect.
  return World::Get().FindComponentWhere<PostProcessVolume>(
      [](PostProcessVolume& v) { return v.enabled() && v.isGlobal && v.weight > 0.0f; });
}

}  // namespace peek
