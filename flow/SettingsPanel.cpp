// Settings panel buttons and labels.
#include "flow/SettingsPanel.h"

#include <cmath>
#include <string>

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
      .Method("OpenSettingsBtn", &SettingsPanel::OpenSettingsBtn)
      .Method("CloseSettingsBtn", &SettingsPanel::CloseSettingsBtn)
      .Method("AimAssistBtn", &SettingsPanel::AimAssistBtn)
      .Method("PeekModeBtn", &SettingsPanel::PeekModeBtn)
      .Method("LeftHandedBtn", &SettingsPanel::LeftHandedBtn);
}

void SettingsPanel::OnCreate() { GameSettings::ApplyStored(); }

void SettingsPanel::OnStart() {
  if (Slider* s = volumeSlider.Get()) {
    s->SetValueWithoutNotify(GameSettings::MasterVolume());
    Ref<SettingsPanel> self(this);
    s->onValueChanged.AddListener([self](float v) {
      GameSettings::SetMasterVolume(v);
      if (SettingsPanel* p = self.Get()) p->Refresh();
    });
  }
  Refresh();
}

void SettingsPanel::OpenSettingsBtn() {
  if (Slider* s = volumeSlider.Get()) s->SetValueWithoutNotify(GameSettings::MasterVolume());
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

void SettingsPanel::Refresh() {
  if (Text* t = aimAssistText.Get()) t->text = std::string("Aim assist: ") + GameSettings::AimAssistName(GameSettings::AimAssistStrength());
  if (Text* t = peekModeText.Get()) t->text = std::string("Peek: ") + GameSettings::PeekModeName(GameSettings::PeekMode());
  if (Text* t = leftHandedText.Get()) t->text = std::string("Left-handed: ") + (GameSettings::LeftHanded() ? "On" : "Off");
  if (Text* t = volumeText.Get())
    t->text = std::to_string(static_cast<int>(std::lround(GameSettings::MasterVolume() * 100.0f))) + "%";
}
