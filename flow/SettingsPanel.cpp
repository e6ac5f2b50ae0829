// Settings panel buttons and labels.
#include "flow/SettingsPanel.h"

#include <cmath>
#include <string>
#include <string_view>

#include "flow/GraphicsChoice.h"
#include "progress/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace peek;

// Shows the stored settings on sliders and labels and turns presses and slider moves into new
// stored values. The panel keeps no copy of a setting: a handler reads the stored value, changes
// it, stores it and calls Refresh, which rebuilds the labels from the store. Slider moves take the
// same path through the listeners that ListenToSliders attaches. Where code positions a slider
// itself, it uses SetValueWithoutNotify, so that showing a value does not store it again.
void SettingsPanel::Describe(TypeBuilder<SettingsPanel>& t) {
  t.Field("panel", &SettingsPanel::panel)
      .Field("aimAssistText", &SettingsPanel::aimAssistText)
      .Field("peekModeText", &SettingsPanel::peekModeText)
      .Field("leftHandedText", &SettingsPanel::leftHandedText)
      .Field("volumeSlider", &SettingsPanel::volumeSlider)
      .Field("volumeText", &SettingsPanel::volumeText)
      .Field("qualityText", &SettingsPanel::qualityText)
      .Field("shadowText", &SettingsPanel::shadowText)
      .Field("renderScaleSlider", &SettingsPanel::renderScaleSlider)
      .Field("renderScaleText", &SettingsPanel::renderScaleText)
      .Field("effectsText", &SettingsPanel::effectsText)
      .Method("GraphicsQualityBtn", &SettingsPanel::GraphicsQualityBtn)
      .Method("ShadowQualityBtn", &SettingsPanel::ShadowQualityBtn)
      .Method("EffectsBtn", &SettingsPanel::EffectsBtn)
      .Method("OpenSettingsBtn", &SettingsPanel::OpenSettingsBtn)
      .Method("CloseSettingsBtn", &SettingsPanel::CloseSettingsBtn)
      .Method("AimAssistBtn", &SettingsPanel::AimAssistBtn)
      .Method("PeekModeBtn", &SettingsPanel::PeekModeBtn)
      .Method("LeftHandedBtn", &SettingsPanel::LeftHandedBtn);
}

void SettingsPanel::OnCreate() {
  GameSettings::ApplyStored();
  GraphicsChoice::ApplyStored();
}

void SettingsPanel::OnSceneLoaded() {
  ListenToSliders();
  Refresh();  // the labels get their room now, so the first frame's Refresh writes them in place
}

void SettingsPanel::OnStart() {
  if (Slider* s = volumeSlider.Get()) s->SetValueWithoutNotify(GameSettings::MasterVolume());
  // This slider works in percent while the setting is a fraction, so ScalePercent converts here
  // and the listener divides by 100 on the way back.
  if (Slider* s = renderScaleSlider.Get())
    s->SetValueWithoutNotify(static_cast<float>(GraphicsChoice::ScalePercent(GraphicsChoice::Stored())));
  ListenToSliders();
  Refresh();
}

void SettingsPanel::ListenToSliders() {
  // Both OnSceneLoaded and OnStart call this; a second set of listeners would store and refresh
  // twice per move. The slider references must be set before the first call, because later calls
  // return here.
  if (listening_) return;
  listening_ = true;
  if (Slider* s = volumeSlider.Get()) {
    // The listener holds a Ref instead of a bare this, so a move after the panel is gone still
    // stores the volume and just skips the labels.
    Ref<SettingsPanel> self(this);
    s->onValueChanged.AddListener([self](float v) {
      GameSettings::SetMasterVolume(v);
      if (SettingsPanel* p = self.Get()) p->Refresh();
    });
  }
  if (Slider* s = renderScaleSlider.Get()) {
    Ref<SettingsPanel> self(this);
    s->onValueChanged.AddListener([self](float v) {
      // Starts from the whole stored record, so the preset's other values survive; a slider at 75
      // changes only renderScale, to 0.75.
      peek::GraphicsSettings g = GraphicsChoice::Stored();
      g.renderScale = v / 100.0f;
      GraphicsChoice::Store(g);
      if (SettingsPanel* p = self.Get()) p->Refresh();
    });
  }
}

void SettingsPanel::OpenSettingsBtn() {
  if (Slider* s = volumeSlider.Get()) s->SetValueWithoutNotify(GameSettings::MasterVolume());
  if (Slider* s = renderScaleSlider.Get())
    s->SetValueWithoutNotify(static_cast<float>(GraphicsChoice::ScalePercent(GraphicsChoice::Stored())));
  // Sliders and labels are brought up to date before the panel becomes visible.
  Refresh();
  if (SceneObject* p = panel.Get()) p->SetActive(true);
}

void SettingsPanel::CloseSettingsBtn() {
  if (SceneObject* p = panel.Get()) p->SetActive(false);
  PreferenceStore& store = PreferenceStore::Main();
  // The setters have already updated the settings; this flush covers all changes made while the
  // panel was open in one go.
  if (store.IsOpen()) store.FlushOrReport("settings");
}

void SettingsPanel::AimAssistBtn() {
  // The remainder wraps the highest level back to 0.
  GameSettings::SetAimAssistStrength((GameSettings::AimAssistStrength() + 1) % GameSettings::kAimAssistLevels);
  Refresh();
}

void SettingsPanel::PeekModeBtn() {
  // Swaps 0 and 1, and relies on the mode being one of those two.
  GameSettings::SetPeekMode(1 - GameSettings::PeekMode());
  Refresh();
}

void SettingsPanel::LeftHandedBtn() {
  GameSettings::SetLeftHanded(!GameSettings::LeftHanded());
  Refresh();
}

void SettingsPanel::GraphicsQualityBtn() {
  GraphicsChoice::Store(GraphicsChoice::PresetSettings(GraphicsChoice::NextPreset(GraphicsChoice::PresetOf(GraphicsChoice::Stored()))));
  // A preset replaces the whole record, render scale included, so the slider has to follow.
  if (Slider* s = renderScaleSlider.Get())
    s->SetValueWithoutNotify(static_cast<float>(GraphicsChoice::ScalePercent(GraphicsChoice::Stored())));
  Refresh();
}

void SettingsPanel::ShadowQualityBtn() {
  peek::GraphicsSettings g = GraphicsChoice::Stored();
  // Cycles 0, 1, 2 and back: from 2, (2 + 1) % 3 gives 0.
  g.shadowQuality = (g.shadowQuality + 1) % 3;
  GraphicsChoice::Store(g);
  Refresh();
}

void SettingsPanel::EffectsBtn() {
  peek::GraphicsSettings g = GraphicsChoice::Stored();
  g.postProcessing = !g.postProcessing;
  GraphicsChoice::Store(g);
  Refresh();
}

namespace {
// Writes a label in place: once its text has room, a Refresh allocates nothing.
void SetLabel(Text* t, std::string_view a, std::string_view b) {
  if (!t) return;
  t->text.assign(a);
  t->text.append(b);
}
}  // namespace

void SettingsPanel::Refresh() {
  SetLabel(aimAssistText.Get(), "Aim assist: ", GameSettings::AimAssistName(GameSettings::AimAssistStrength()));
  SetLabel(peekModeText.Get(), "Peek: ", GameSettings::PeekModeName(GameSettings::PeekMode()));
  SetLabel(leftHandedText.Get(), "Left-handed: ", GameSettings::LeftHanded() ? "On" : "Off");
  // Rounds instead of truncating: a volume of 0.746 reads 75%, where a plain cast would give 74%.
  SetLabel(volumeText.Get(), std::to_string(static_cast<int>(std::lround(GameSettings::MasterVolume() * 100.0f))), "%");
  const peek::GraphicsSettings g = GraphicsChoice::Stored();
  SetLabel(qualityText.Get(), "Graphics: ", GraphicsChoice::PresetName(GraphicsChoice::PresetOf(g)));
  SetLabel(shadowText.Get(), "Shadows: ", GraphicsChoice::ShadowName(g.shadowQuality));
  SetLabel(renderScaleText.Get(), std::to_string(GraphicsChoice::ScalePercent(g)), "%");
  SetLabel(effectsText.Get(), "Effects: ", g.postProcessing ? "On" : "Off");
}
