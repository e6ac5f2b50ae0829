// Panels in front of the game, in the real scenes: with each modal panel up, the panel draws over every mark of
// the combat view (the hit marker, the threat warnings) and a touch anywhere on it never reaches a control of
// the HUD or of the menu below, while the panel's own buttons still take their touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GamePlayManager.h"
#include "game_types.h"
#include "health/HitMarker.h"
#include "health/ThreatWarning.h"
#include "platform/Platform.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Clock.h"
#include "platform/core/Layers.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiService.h"

using namespace peek;

namespace {

// Loads the shipped scenes and checks that whatever is in front is in front both for the eye and
// for the finger. Drawing order is read from the overlay, where a quad with a higher index is
// drawn later and so lies on top; touch order is read by hit-testing the centre of each control.
// Each test first brings the scene to a state where the lower controls are live, then raises a
// panel or an ad, steps a frame so the overlay is rebuilt, and compares.
constexpr float kLayerFrame = 1.0f / 60.0f;

class PanelLayeringTest : public ::testing::Test {
protected:
  // Builds a scene from its file in a new world. Types must be registered and the project content
  // loaded before the scene file is read, since the file's objects depend on both. The ASSERT
  // macros return only from this function, so a failure here does not by itself stop the calling
  // test.
  void Load(const char* scene) {
    World::Reset();
    ASSERT_TRUE(InitPlatform({}));
    RegisterGameTypes();
    PreferenceStore::Main().Close();
    // An in-memory store starts empty, so saved progress or settings from elsewhere cannot change
    // which level or panel comes up.
    ASSERT_TRUE(PreferenceStore::Main().Open(":memory:"));
    std::string error;
    ASSERT_TRUE(Content::LoadProject(&error)) << error;
    ObjectBatch batch;
    nlohmann::json settings;
    ASSERT_TRUE(BuildSceneFile(scene, batch, settings, &error)) << error;
    World::Get().Commit(batch);
    Run(3);
  }
  void TearDown() override {
    GamePlayManager::instance = nullptr;
    PreferenceStore::Main().Close();
    World::Reset();
    // Layer definitions outlive the world, so they are put back for tests that run later in the
    // same process.
    Layers::ResetToBuiltIn();
  }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) World::Get().Step(kLayerFrame);
  }
  static SceneObject* Find(const std::string& path) { return World::Get().FindIncludingInactive(path); }
  static Vec2 Centre(SceneObject* o) {
    // Works in screen space, the same space touches use: a rect at x 100 with width 40 has its
    // centre at x 120.
    const Rect r = o->GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // The button a touch at p would reach, if any.
  static Button* ButtonAt(Vec2 p) {
    SceneObject* hit = Ui::HitTest(p);
    // The hit object may be a label or icon inside the button, so the search goes up through the
    // parents. Null means the touch hit nothing or something outside a button, such as a panel's
    // shade.
    return hit ? hit->GetComponentInParent<Button>() : nullptr;
  }
  static std::vector<Button*> ButtonsBelow(SceneObject* panel) {
    std::vector<Button*> out;
    for (Button* b : panel->GetComponentsInChildren<Button>(false)) out.push_back(b);
    return out;
  }
  // Index of the overlay quad with this colour covering the whole screen, or -1.
  static long FullScreenQuad(const Overlay& o, const Color& c) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (std::size_t q = 0; q < o.quadCount(); ++q) {
      // Each quad takes four consecutive vertices, so quad 3 starts at vertex 12.
      const OverlayVertex* v = &o.vertices()[q * 4];
      if (v[0].color != c) continue;
      // Vertices 0 and 2 are opposite corners, so these two comparisons are enough to establish
      // that the quad spans the whole screen.
      if (v[0].position == Vec2(0, 0) && v[2].position == Vec2(w, h)) return static_cast<long>(q);
    }
    return -1;
  }
  // Quads of the given colour (alpha aside), by index.
  static std::vector<std::size_t> QuadsOf(const Overlay& o, const Color& c) {
    std::vector<std::size_t> out;
    for (std::size_t q = 0; q < o.quadCount(); ++q) {
      const Color& v = o.vertices()[q * 4].color;
      // Leaving alpha out keeps a mark in the result while it is drawn partly transparent.
      if (v.r == c.r && v.g == c.g && v.b == c.b) out.push_back(q);
    }
    return out;
  }
};

TEST_F(PanelLayeringTest, GameplayPanelsDrawOverTheCombatViewAndTakeEveryTouch) {
  Load("scenes/sablo1.json");
  // Confirming the objective is what brings up the combat HUD; the panels are then tested over
  // live controls.
  Find("Canvas/ObjectivePanel/OK")->GetComponent<Button>()->Press();
  Run(2);
  const char* hud[] = {"Canvas/FireButton", "Canvas/ChangeWeaponButton", "Canvas/PauseButton"};
  for (const char* path : hud) ASSERT_TRUE(Find(path)->activeInHierarchy()) << path << " is not up for the test";
  // Without a panel the HUD takes its touches: the test below would show nothing otherwise.
  EXPECT_EQ(ButtonAt(Centre(Find("Canvas/ChangeWeaponButton"))), Find("Canvas/ChangeWeaponButton")->GetComponent<Button>());

  HitMarker* marker = HitMarker::instance;
  ThreatWarning* warning = ThreatWarning::instance;
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(warning, nullptr);
  const char* panels[] = {"Canvas/ObjectivePanel", "Canvas/PausePanel", "Canvas/CompletePanel",
                          "Canvas/FailPanel",      "Canvas/LoadingPanel", "Canvas/SettingsPanel"};
  for (const char* path : panels) {
    SCOPED_TRACE(path);
    SceneObject* panel = Find(path);
    panel->SetActive(true);
    // A kill confirmed and an enemy about to fire, this very frame.
    HitMarker::Confirm(true);
    // The shot is due 0.3 s ahead, about 18 frames, so the warning is still showing in the single
    // frame checked below.
    ThreatWarning::Announce(*Find("Player"), Time::time() + 0.3f);
    Run(1);
    const Overlay& o = RenderService::Current()->overlay();
    // The shade is found by the panel's own image colour, so the check follows the scene file if
    // that colour changes.
    const long shade = FullScreenQuad(o, panel->GetComponent<Image>()->color);
    ASSERT_GE(shade, 0) << "the panel's shade is not drawn over the whole screen";
    const std::vector<std::size_t> kill = QuadsOf(o, marker->killColor), threat = QuadsOf(o, warning->color);
    // Without these two checks the loops below would pass on empty lists and prove nothing about
    // the drawing order.
    ASSERT_FALSE(kill.empty()) << "the kill confirmation was not drawn at all";
    ASSERT_FALSE(threat.empty()) << "the threat warning was not drawn at all";
    // A smaller index is drawn earlier and ends up underneath: with the shade at quad 40, every
    // stroke must be at 39 or lower.
    for (std::size_t q : kill) EXPECT_LT(q, static_cast<std::size_t>(shade)) << "a kill stroke over the panel";
    for (std::size_t q : threat) EXPECT_LT(q, static_cast<std::size_t>(shade)) << "a threat mark over the panel";

    for (const char* control : hud)
      EXPECT_NE(ButtonAt(Centre(Find(control))), Find(control)->GetComponent<Button>())
          << control << " takes a touch through the panel";
    // A real finger on the fire button's place holds no trigger.
    const Vec2 fire = Centre(Find("Canvas/FireButton"));
    // Goes through the real pointer path and not just the hit test, because the fire button acts
    // on being held. The same pointer id is cancelled afterwards so no touch is left down for the
    // next panel.
    UiService::Current()->PointerDown(7, fire);
    EXPECT_FALSE(Find("Canvas/FireButton")->GetComponent<Button>()->isHeld());
    UiService::Current()->CancelPointer(7);
    for (Button* b : ButtonsBelow(panel)) {
      if (!b->owner().activeInHierarchy()) continue;
      // Hit-tests the panel's own active buttons: a panel that blocked every touch, its own
      // buttons included, would pass the checks above but fail here.
      SceneObject* hit = Ui::HitTest(Centre(&b->owner()));
      ASSERT_NE(hit, nullptr) << b->owner().name;
      EXPECT_EQ(hit->GetComponentInParent<Button>(), b) << b->owner().name << " does not take its own touch";
    }
    // Each panel is taken down and a frame run before the next one goes up, so a pass cannot come
    // from a panel left over from the previous round.
    panel->SetActive(false);
    Run(1);
  }
}

TEST_F(PanelLayeringTest, MenuPanelsAndTheShopLeaveNoMenuButtonLive) {
  Load("scenes/menu.json");
  const char* menu[] = {"Canvas/Play", "Canvas/Shop", "Canvas/RateUs", "Canvas/MoreGames", "Canvas/SettingsButton",
                        "Canvas/Quit"};
  // Baseline: if Play could not be reached even with no panel up, the checks below would pass for
  // the wrong reason.
  EXPECT_EQ(ButtonAt(Centre(Find("Canvas/Play"))), Find("Canvas/Play")->GetComponent<Button>())
      << "PLAY does not take a touch with no panel up";
  const char* panels[] = {"Canvas/ExitPanel", "Canvas/SettingsPanel", "ShopScreen/ShopCanvas"};
  for (const char* path : panels) {
    SCOPED_TRACE(path);
    SceneObject* panel = Find(path);
    panel->SetActive(true);
    Run(1);
    // The modal state must follow the panel both ways: set a frame after it is shown and cleared a
    // frame after it is hidden, or the menu would stay blocked.
    EXPECT_TRUE(Ui::ModalShowing());
    for (const char* control : menu)
      EXPECT_NE(ButtonAt(Centre(Find(control))), Find(control)->GetComponent<Button>()) << control << " is live under the panel";
    panel->SetActive(false);
    Run(1);
    EXPECT_FALSE(Ui::ModalShowing());
  }
}

TEST_F(PanelLayeringTest, AFullScreenAdCoversThePanelsAndTheHud) {
  Load("scenes/sablo1.json");
  Find("Canvas/ObjectivePanel/OK")->GetComponent<Button>()->Press();
  Run(2);
  Ads::NetworkSettings s;
  s.latencySeconds = 0.0f;
  // With no failures and no latency, the interstitial is certain to load in the few frames given
  // to it.
  s.failShare = 0.0f;
  Ads::ResetNetwork(s);
  Ads::Initialize();
  Ads::LoadInterstitial("layering-test");
  Run(3);
  ASSERT_TRUE(Ads::IsInterstitialReady("layering-test"));
  // The panel goes up before the ad, as at the end of a level, so the ad has to cover something
  // that is itself modal.
  Find("Canvas/CompletePanel")->SetActive(true);
  Ads::ShowInterstitial("layering-test");
  HitMarker::Confirm(true);
  Run(2);
  ASSERT_TRUE(Ads::fullScreenShowing());
  const Overlay& o = RenderService::Current()->overlay();
  SceneObject* cover = Find("Ad Overlay/FullScreen");
  ASSERT_NE(cover, nullptr);
  const long ad = FullScreenQuad(o, cover->GetComponent<Image>()->color);
  const long panel = FullScreenQuad(o, Find("Canvas/CompletePanel")->GetComponent<Image>()->color);
  ASSERT_GE(ad, 0);
  ASSERT_GE(panel, 0);
  // The ad's quad must come later than the panel's; both are full-screen, so whichever is drawn
  // last hides the other.
  EXPECT_GT(ad, panel) << "the level-complete panel draws over the ad";
  for (std::size_t q : QuadsOf(o, HitMarker::instance->killColor)) EXPECT_LT(q, static_cast<std::size_t>(ad));
  for (const char* control : {"Canvas/FireButton", "Canvas/CompletePanel/Next"})
    EXPECT_NE(ButtonAt(Centre(Find(control))), Find(control)->GetComponent<Button>()) << control << " is live under the ad";
  Ads::CloseFullScreen();
  Run(2);
  // Once the ad is gone the panel's button is reachable again, which shows that the ad was what
  // blocked it and that closing the ad releases the touch.
  EXPECT_EQ(ButtonAt(Centre(Find("Canvas/CompletePanel/Next"))), Find("Canvas/CompletePanel/Next")->GetComponent<Button>());
}

}  // namespace
