// Reading, storing and applying the graphics choices.
#include "flow/GraphicsChoice.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderService.h"

namespace GraphicsChoice {

using peek::GraphicsSettings;
using peek::PreferenceStore;

namespace {
// Moves graphics settings between the preference store, the renderer and the presets. Values are
// brought into range both when read and when stored, so the renderer is handed only clamped ones
// from here. The store holds the render scale as a whole percent while the settings hold a
// fraction, and presets are compared in percent too.
GraphicsSettings Clamped(GraphicsSettings g) {
  g.shadowQuality = std::clamp(g.shadowQuality, 0, 2);
  const float lo = kMinScalePercent / 100.0f, hi = kMaxScalePercent / 100.0f;
  // std::clamp would pass NaN through, since its comparisons are all false, so any non-finite
  // scale becomes full scale instead.
  g.renderScale = std::isfinite(g.renderScale) ? std::clamp(g.renderScale, lo, hi) : hi;
  return g;
}
}  // namespace

GraphicsSettings Stored() {
  PreferenceStore& store = PreferenceStore::Main();
  GraphicsSettings g;
  g.shadowQuality = store.GetInt(kShadowQuality, g.shadowQuality);
  g.renderScale = static_cast<float>(store.GetInt(kRenderScale, kMaxScalePercent)) / 100.0f;
  g.postProcessing = store.GetInt(kEffects, 1) != 0;
  return Clamped(g);
}

void Store(const GraphicsSettings& choice) {
  const GraphicsSettings g = Clamped(choice);
  PreferenceStore& store = PreferenceStore::Main();
  store.SetInt(kShadowQuality, g.shadowQuality);
  store.SetInt(kRenderScale, ScalePercent(g));
  store.SetInt(kEffects, g.postProcessing ? 1 : 0);
  // Without a current renderer the choice is only stored; ApplyStored can hand it over later.
  if (peek::RenderService* r = peek::RenderService::Current()) r->SetGraphics(g);
}

void ApplyStored() {
  if (peek::RenderService* r = peek::RenderService::Current()) r->SetGraphics(Stored());
}

GraphicsSettings PresetSettings(Preset p) {
  // High is simply the default-constructed settings, and Custom would get the same.
  GraphicsSettings g;
  if (p == Preset::Low) {
    g.shadowQuality = 0;
    g.renderScale = kMinScalePercent / 100.0f;
    g.postProcessing = false;
  }
  return g;
}

Preset PresetOf(const GraphicsSettings& choice) {
  const GraphicsSettings g = Clamped(choice);
  for (Preset p : {Preset::Low, Preset::High}) {
    const GraphicsSettings s = PresetSettings(p);
    // Whole percents absorb small float differences: 0.504 rounds to 50 and still matches Low when
    // the other two values do.
    if (g.shadowQuality == s.shadowQuality && ScalePercent(g) == ScalePercent(s) && g.postProcessing == s.postProcessing)
      return p;
  }
  return Preset::Custom;
}

Preset NextPreset(Preset current) { return current == Preset::Low ? Preset::High : Preset::Low; }

const char* PresetName(Preset p) {
  switch (p) {
    case Preset::Low: return "Low";
    case Preset::High: return "High";
    case Preset::Custom: break;
  }
  return "Custom";
}

const char* ShadowName(int quality) {
  static constexpr const char* names[] = {"Off", "Low", "High"};
  return names[std::clamp(quality, 0, 2)];
}

int ScalePercent(const GraphicsSettings& g) { return static_cast<int>(std::lround(g.renderScale * 100.0f)); }

}  // namespace GraphicsChoice
