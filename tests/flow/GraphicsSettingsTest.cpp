// The graphics choices of the settings panel: stored under their keys, read back within their ranges, handed to
// the renderer at once, the Low and High presets, and the renderer drawing shadows at the quality it was handed
// whatever the store says.
#include <gtest/gtest.h>

#include <string>

#include "flow/GraphicsChoice.h"
#include "flow/SettingsPanel.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Light.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// Each test runs on a fresh game world and an empty in-memory preference store. MakePanel wires a
// SettingsPanel to its labels and slider and steps one frame so that it starts. After that, a
// press or slider move is checked in three places: the label text, the integer in the store, and
// the settings the renderer holds. The store keeps render scale as a percentage while the renderer
// takes a fraction, so 70 in one is 0.7 in the other.
constexpr float kGraphicsFrame = 1.0f / 60.0f;

class GraphicsSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    // Whatever store is open is closed first; the in-memory one then starts without keys, which
    // the fresh-store test depends on.
    PreferenceStore::Main().Close();
    ASSERT_TRUE(PreferenceStore::Main().Open(":memory:"));
  }
  void TearDown() override {
    World::Reset();
    PreferenceStore::Main().Close();
  }
  // The references and the slider's 50 to 100 range are set before the step, because the panel's
  // start runs in that frame and works with them.
  SettingsPanel* MakePanel() {
    World& w = World::Get();
    SceneObject* panelObj = w.CreateObject("SettingsPanel");
    panelObj->SetActive(false);
    auto* p = w.CreateObject("Settings")->AddComponent<SettingsPanel>();
    p->panel = panelObj;
    p->qualityText = w.CreateObject("Quality", panelObj)->AddComponent<Text>();
    p->shadowText = w.CreateObject("Shadows", panelObj)->AddComponent<Text>();
    scale = w.CreateObject("RenderScale", panelObj)->AddComponent<Slider>();
    scale->minValue = 50;
    scale->maxValue = 100;
    scale->wholeNumbers = true;
    p->renderScaleSlider = scale;
    p->renderScaleText = w.CreateObject("RenderScaleValue", panelObj)->AddComponent<Text>();
    p->effectsText = w.CreateObject("Effects", panelObj)->AddComponent<Text>();
    w.Step(kGraphicsFrame);
    return p;
  }
  // Returns the renderer's own settings by reference, so each call sees the latest hand-over.
  static const GraphicsSettings& Handed() { return RenderService::Current()->graphics(); }
  static PreferenceStore& Store() { return PreferenceStore::Main(); }
  // Null until MakePanel runs; the world owns the slider.
  Slider* scale = nullptr;
};

TEST_F(GraphicsSettingsTest, StoredChoicesReadWithinTheirRanges) {
  struct Case {
    int shadow, percent, effects;
    int readShadow;
    float readScale;
    bool readEffects;
  };
  const Case cases[] = {{2, 100, 1, 2, 1.0f, true}, {0, 50, 0, 0, 0.5f, false}, {1, 75, 1, 1, 0.75f, true},
                        {-3, 10, 7, 0, 0.5f, true}, {9, 400, 0, 2, 1.0f, false}};
  for (const Case& c : cases) {
    Store().SetInt("shadowQuality", c.shadow);
    Store().SetInt("renderScale", c.percent);
    Store().SetInt("effects", c.effects);
    const GraphicsSettings g = GraphicsChoice::Stored();
    EXPECT_EQ(g.shadowQuality, c.readShadow) << c.shadow;
    EXPECT_FLOAT_EQ(g.renderScale, c.readScale) << c.percent;
    EXPECT_EQ(g.postProcessing, c.readEffects) << c.effects;
  }
}

TEST_F(GraphicsSettingsTest, AFreshStoreIsHighAndTheSceneStartHandsItToTheRenderer) {
  // The renderer first gets a shadow quality and scale that differ from High, so those checks pass
  // only if the panel's start replaces them.
  GraphicsSettings off;
  off.shadowQuality = 0;
  off.renderScale = 0.6f;
  RenderService::Current()->SetGraphics(off);
  MakePanel();
  EXPECT_EQ(GraphicsChoice::PresetOf(GraphicsChoice::Stored()), GraphicsChoice::Preset::High);
  EXPECT_EQ(Handed().shadowQuality, 2);
  EXPECT_FLOAT_EQ(Handed().renderScale, 1.0f);
  EXPECT_TRUE(Handed().postProcessing);
}

TEST_F(GraphicsSettingsTest, EveryControlStoresItsChoiceAndHandsItOverAtOnce) {
  SettingsPanel* p = MakePanel();
  p->OpenSettingsBtn();
  EXPECT_EQ(p->qualityText->text, "Graphics: High");
  EXPECT_EQ(p->shadowText->text, "Shadows: High");
  EXPECT_EQ(p->renderScaleText->text, "100%");
  EXPECT_EQ(p->effectsText->text, "Effects: On");

  p->GraphicsQualityBtn();  // High -> Low
  EXPECT_EQ(p->qualityText->text, "Graphics: Low");
  EXPECT_EQ(Handed().shadowQuality, 0);
  EXPECT_FLOAT_EQ(Handed().renderScale, 0.5f);
  EXPECT_FALSE(Handed().postProcessing);
  // The -1 default tells a missing key from a stored 0.
  EXPECT_EQ(Store().GetInt("shadowQuality", -1), 0);
  EXPECT_EQ(Store().GetInt("renderScale", -1), 50);
  EXPECT_EQ(Store().GetInt("effects", -1), 0);
  EXPECT_FLOAT_EQ(scale->value(), 50.0f) << "the slider does not follow the preset";

  const char* shadows[] = {"Low", "High", "Off"};
  // Shadow quality is 0 after the Low preset, so three presses give 1, 2 and then 0 again,
  // matching Low, High, Off.
  for (int i = 0; i < 3; ++i) {
    p->ShadowQualityBtn();
    EXPECT_EQ(Handed().shadowQuality, (i + 1) % 3);
    EXPECT_EQ(Store().GetInt("shadowQuality", -1), (i + 1) % 3);
    EXPECT_EQ(p->shadowText->text, std::string("Shadows: ") + shadows[i]);
  }
  // Shadows and effects still match Low here, so the scale of 70 alone turns the preset into
  // Custom.
  scale->SetValue(70.0f);
  EXPECT_FLOAT_EQ(Handed().renderScale, 0.7f);
  EXPECT_EQ(Store().GetInt("renderScale", -1), 70);
  EXPECT_EQ(p->renderScaleText->text, "70%");
  EXPECT_EQ(p->qualityText->text, "Graphics: Custom");
  p->EffectsBtn();
  EXPECT_TRUE(Handed().postProcessing);
  EXPECT_EQ(p->effectsText->text, "Effects: On");
  p->GraphicsQualityBtn();  // Custom -> Low
  EXPECT_EQ(p->qualityText->text, "Graphics: Low");
  p->GraphicsQualityBtn();  // Low -> High
  EXPECT_EQ(GraphicsChoice::PresetOf(Handed()), GraphicsChoice::Preset::High);
}

TEST_F(GraphicsSettingsTest, TheRendererDrawsShadowsAtTheHandedQualityNotTheStoredOne) {
  World& w = World::Get();
  w.CreateObject("Camera")->AddComponent<Camera>();
  w.CreateObject("Sun")->AddComponent<Light>();
  // The store stays at 2 throughout and no panel is made, so the passes for 0 and 1 show that the
  // drawn quality comes from SetGraphics.
  Store().SetInt("shadowQuality", 2);
  for (int q : {0, 1, 2}) {
    GraphicsSettings g;
    g.shadowQuality = q;
    RenderService::Current()->SetGraphics(g);
    w.Step(kGraphicsFrame);
    EXPECT_EQ(RenderService::Current()->frame().shadowQuality, q);
  }
}

}  // namespace
