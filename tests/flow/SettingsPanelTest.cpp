// The settings panel: each choice stored under its key and applied at once (the left-handed layout of the
// on-screen buttons, the master volume), stored values out of range read safely, and closing the panel
// writes the store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/DemoSceneManagement.h"
#include "progress/GameSettings.h"
#include "flow/SettingsPanel.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/GameWorld.h"
#include "tests/support/StoreWorld.h"

using namespace peek;

namespace {

// Operates the settings panel through its button methods and its slider, then compares the shown
// texts, the values in the main preference store and the live effect on the listener gain or the
// on-screen buttons. MakePanel wires up a hidden panel and runs one frame so that the component
// has started; a test then opens the panel and presses its buttons. The range and left-handed
// tests need no panel and go through GameSettings. The store and the listener gain are shared by
// the whole process, so SetUp and TearDown put them back in order around a test.
constexpr float kSettingsFrame = 1.0f / 60.0f;

class SettingsPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(peek::testing::StartStoreWorld());
    // The gain is static and tests leave it at values such as 0.25 or 0.4, so it is set to full
    // here and again in TearDown.
    AudioListener::SetVolume(1.0f);
  }
  void TearDown() override {
    peek::testing::EndStoreWorld();
    AudioListener::SetVolume(1.0f);
  }
  SettingsPanel* MakePanel() {
    World& w = World::Get();
    panelObj = w.CreateObject("SettingsPanel");
    panelObj->SetActive(false);
    // The component sits on an object of its own that stays active. It can therefore start, and
    // apply the stored volume, while the panel it controls is still hidden.
    auto* p = w.CreateObject("Settings")->AddComponent<SettingsPanel>();
    p->panel = panelObj;
    p->aimAssistText = w.CreateObject("AimAssist", panelObj)->AddComponent<Text>();
    p->peekModeText = w.CreateObject("PeekMode", panelObj)->AddComponent<Text>();
    p->leftHandedText = w.CreateObject("LeftHanded", panelObj)->AddComponent<Text>();
    volume = w.CreateObject("Volume", panelObj)->AddComponent<Slider>();
    p->volumeSlider = volume;
    p->volumeText = w.CreateObject("VolumeValue", panelObj)->AddComponent<Text>();
    // The fields above are assigned after the component was added to an active object, so work
    // that needs them has to wait for this frame.
    w.Step(kSettingsFrame);
    return p;
  }
  SceneObject* panelObj = nullptr;
  Slider* volume = nullptr;
};

TEST_F(SettingsPanelTest, ButtonsCycleTheirChoiceStoreItAndShowIt) {
  SettingsPanel* p = MakePanel();
  p->OpenSettingsBtn();
  EXPECT_TRUE(panelObj->activeSelf());
  EXPECT_EQ(p->aimAssistText->text, "Aim assist: Default");
  EXPECT_EQ(p->peekModeText->text, "Peek: Hold");
  EXPECT_EQ(p->leftHandedText->text, "Left-handed: Off");
  // The texts follow the stored numbers 3, 0, 1, 2: the choice starts at 2 (Default), goes up by
  // one per press and wraps from 3 to 0.
  const char* assist[] = {"High", "Off", "Low", "Default"};
  for (int i = 0; i < 4; ++i) {
    p->AimAssistBtn();
    // The fallback of -1 lies outside the valid choices, so a missing key cannot pass for a stored
    // 0.
    EXPECT_EQ(PreferenceStore::Main().GetInt("aimAssistStrength", -1), (3 + i) % 4);
    EXPECT_EQ(p->aimAssistText->text, std::string("Aim assist: ") + assist[i]);
  }
  p->PeekModeBtn();
  EXPECT_EQ(PreferenceStore::Main().GetInt("peekMode", -1), 1);
  EXPECT_EQ(p->peekModeText->text, "Peek: Toggle");
  p->PeekModeBtn();
  EXPECT_EQ(PreferenceStore::Main().GetInt("peekMode", -1), 0);
  p->LeftHandedBtn();
  EXPECT_EQ(PreferenceStore::Main().GetInt("leftHanded", -1), 1);
  EXPECT_EQ(p->leftHandedText->text, "Left-handed: On");
  p->CloseSettingsBtn();
  EXPECT_FALSE(panelObj->activeSelf());
  EXPECT_EQ(PreferenceStore::Main().PendingChanges(), 0u) << "closing the panel writes the store";
}

TEST_F(SettingsPanelTest, TheVolumeSliderSetsTheListenerGainAtOnce) {
  SettingsPanel* p = MakePanel();
  p->OpenSettingsBtn();
  EXPECT_FLOAT_EQ(volume->value(), 1.0f);
  volume->SetValue(0.25f);
  // No frame is stepped and the panel is not closed between the move and these checks, so gain,
  // store and text must all change within SetValue.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
  EXPECT_FLOAT_EQ(PreferenceStore::Main().GetFloat("masterVolume", -1), 0.25f);
  EXPECT_EQ(p->volumeText->text, "25%");
}

TEST_F(SettingsPanelTest, StoredValuesReadWithinTheirRanges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int assist, peek;
    float volume;
    int wantAssist, wantPeek;
    float wantVolume;
  } cases[] = {
      {2, 0, 1.0f, 2, 0, 1.0f}, {9, 5, 2.0f, 2, 0, 1.0f}, {-4, -1, -0.5f, 2, 0, 0.0f}, {1, 1, nan, 1, 1, 1.0f},
      {3, 1, 0.5f, 3, 1, 0.5f}, {0, 0, 0.0f, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assist);
    PreferenceStore& s = PreferenceStore::Main();
    // Writes the raw keys instead of using the GameSettings setters, so the reading side alone has
    // to deal with bad values.
    s.SetInt("aimAssistStrength", c.assist);
    s.SetInt("peekMode", c.peek);
    s.SetFloat("masterVolume", c.volume);
    EXPECT_EQ(GameSettings::AimAssistStrength(), c.wantAssist);
    EXPECT_EQ(GameSettings::PeekMode(), c.wantPeek);
    EXPECT_FLOAT_EQ(GameSettings::MasterVolume(), c.wantVolume);
  }
  PreferenceStore::Main().DeleteAll();
  EXPECT_EQ(GameSettings::AimAssistStrength(), 2) << "the standard strength is the default";
  EXPECT_EQ(GameSettings::PeekMode(), 0);
  EXPECT_FALSE(GameSettings::LeftHanded());
  EXPECT_FLOAT_EQ(GameSettings::MasterVolume(), 1.0f);
}

TEST_F(SettingsPanelTest, LeftHandedMirrorsTheOnScreenButtonsAtCreationAndWhenChanged) {
  World& w = World::Get();
  SceneObject* fire = w.CreateObject("FireButton");
  auto* r = fire->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = {1.0f, 0.0f};
  r->pivot = {0.7f, 0.5f};
  r->anchoredPosition = {-120.0f, 300.0f};
  SceneObject* wide = w.CreateObject("Bar");
  auto* rw = wide->AddComponent<RectTransform>();
  // This control spans a range, unlike the fire button whose two anchors coincide. Only a range
  // shows whether the anchors are swapped as well as mirrored.
  rw->anchorMin = {0.6f, 0.0f};
  rw->anchorMax = {0.9f, 0.1f};
  auto make = [&] {
    SceneObject* o = w.CreateObject("Controls");
    // The object stays inactive until handedControls is filled, because the layout is applied at
    // creation and needs the list by then.
    o->SetActive(false);
    auto* c = o->AddComponent<DemoSceneManagement>();
    c->handedControls = {Ref<SceneObject>(fire), Ref<SceneObject>(wide)};
    o->SetActive(true);
    return c;
  };
  GameSettings::SetLeftHanded(true);
  DemoSceneManagement* controls = make();
  EXPECT_TRUE(controls->mirrored());
  EXPECT_FLOAT_EQ(r->anchorMin.x, 0.0f);
  EXPECT_FLOAT_EQ(r->anchorMax.x, 0.0f);
  EXPECT_FLOAT_EQ(r->pivot.x, 0.3f);
  EXPECT_FLOAT_EQ(r->anchoredPosition.x, 120.0f);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, 300.0f);
  // The new minimum comes from the old maximum, 1 - 0.9 = 0.1, and the new maximum from the old
  // minimum, 1 - 0.6 = 0.4. Mirroring each in place would leave the minimum above the maximum.
  EXPECT_FLOAT_EQ(rw->anchorMin.x, 0.1f);
  EXPECT_FLOAT_EQ(rw->anchorMax.x, 0.4f);
  GameSettings::SetLeftHanded(false);  // from the pause panel's settings
  // The existing controls notice the changed setting on the next frame, without being created
  // again.
  w.Step(kSettingsFrame);
  EXPECT_FALSE(controls->mirrored());
  EXPECT_FLOAT_EQ(r->anchorMin.x, 1.0f);
  EXPECT_FLOAT_EQ(r->pivot.x, 0.7f);
  EXPECT_FLOAT_EQ(r->anchoredPosition.x, -120.0f);
  EXPECT_FLOAT_EQ(rw->anchorMin.x, 0.6f);
  EXPECT_FLOAT_EQ(rw->anchorMax.x, 0.9f);
}

TEST_F(SettingsPanelTest, TheStoredVolumeIsAppliedWhenAScenesSettingsStart) {
  PreferenceStore::Main().SetFloat("masterVolume", 0.4f);
  // The panel is never opened here; starting the component is enough to apply the stored volume.
  MakePanel();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
}

}  // namespace
