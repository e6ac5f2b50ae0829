// Settings panel buttons and labels.
#include "flow/SettingsPanel.h"

#include <cmath>
#include <string>

#include "flow/GraphicsChoice.h"
#include "progress/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace peek;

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

void SettingsPanel::OnStart() {
  if (Slider* s = volumeSlider.Get()) {
    s->SetValueWithoutNotify(GameSettings::MasterVolume());
    Ref<SettingsPanel> self(this);
    s->onValueChanged.AddListener([self](float v) {
      GameSettings::SetMasterVolume(v);
      if (SettingsPanel* p = self.Get()) p->Refresh();
    });
  }
  if (Slider* s = renderScaleSlider.Get()) {
    s->SetValueWithoutNotify(static_cast<float>(GraphicsChoice::ScalePercent(GraphicsChoice::Stored())));
    Ref<SettingsPanel> self(this);
    s->onValueChanged.AddListener([self](float v) {
      peek::GraphicsSettings g = GraphicsChoice::Stored();
      g.renderScale = v / 100.0f;
      GraphicsChoice::Store(g);
      if (SettingsPanel* p = self.Get()) p->Refresh();
    });
  }
  Refresh();
}

void SettingsPanel::OpenSettingsBtn() {
  if (Slider* s = volumeSlider.Get()) s->SetValueWithoutNotify(GameSettings::MasterVolume());
  if (Slider* s = renderScaleSlider.Get())
    s->SetValueWithoutNotify(static_cast<float>(GraphicsChoice::ScalePercent(GraphicsChoice::Stored())));
  Refresh();
  if (SceneObject* p = panel.Get()) p->SetActive(true);
}

void SettingsPanel::CloseSettingsBtn() {
  if (SceneObject* p = panel.Get()) p->SetActive(false);
  PreferenceStore& store = PreferenceStore::Main();
  if (store.IsOpen()) store.FlushOrReport("settings");
}

void SettingsPanel::AimAssistBtn() {
  GameSettings::SetAimAssistStrength((GameSettings::AimAssistStrength() + 1) % GameSettings::kAimAssistLevels);
  Refresh();
}

void SettingsPanel::PeekModeBtn() {
  GameSettings::SetPeekMode(1 - GameSettings::PeekMode());
  Refresh();
}

void SettingsPanel::LeftHandedBtn() {
  GameSettings::SetLeftHanded(!GameSettings::LeftHanded());
  Refresh();
}

void SettingsPanel::GraphicsQualityBtn() {
  GraphicsChoice::Store(GraphicsChoice::PresetSettings(GraphicsChoice::NextPreset(GraphicsChoice::PresetOf(GraphicsChoice::Stored()))));
  if (Slider* s = renderScaleSlider.Get())
    s->SetValueWithoutNotify(static_cast<float>(GraphicsChoice::ScalePercent(GraphicsChoice::Stored())));
  Refresh();
}

void SettingsPanel::ShadowQualityBtn() {
  peek::GraphicsSettings g = GraphicsChoice::Stored();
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

void SettingsPanel::Refresh() {
  if (Text* t = aimAssistText.Get()) t->text = std::string("Aim assist: ") + GameSettings::AimAssistName(GameSettings::AimAssistStrength());
  if (Text* t = peekModeText.Get()) t->text = std::string("Peek: ") + GameSettings::PeekModeName(GameSettings::PeekMode());
  if (Text* t = leftHandedText.Get()) t->text = std::string("Left-handed: ") + (GameSettings::LeftHanded() ? "On" : "Off");
  if (Text* t = volumeText.Get())
    t->text = std::to_string(static_cast<int>(std::lround(GameSettings::MasterVolume() * 100.0f))) + "%";
  const peek::GraphicsSettings g = GraphicsChoice::Stored();
  if (Text* t = qualityText.Get()) t->text = std::string("Graphics: ") + GraphicsChoice::PresetName(GraphicsChoice::PresetOf(g));
  if (Text* t = shadowText.Get()) t->text = std::string("Shadows: ") + GraphicsChoice::ShadowName(g.shadowQuality);
  if (Text* t = renderScaleText.Get()) t->text = std::to_string(GraphicsChoice::ScalePercent(g)) + "%";
  if (Text* t = effectsText.Get()) t->text = std::string("Effects: ") + (g.postProcessing ? "On" : "Off");
}
