// The interface of every scene at five screen shapes (16:9 at two sizes, two wide phones, 4:3), with the banner
// docked: in each state a player can reach (the scene as it opens, the HUD after the briefing, each panel up),
// no control lies in the banner's strip or on another control, every control is at least 96 canvas units each
// way, and every text drawn over an interface background keeps a contrast of at least 4.5:1 with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "demo/DemoTouchControls.h"
#include "flow/GamePlayManager.h"
#include "game_types.h"
#include "platform/Platform.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

using namespace peek;

namespace {

constexpr float kLayoutFrame = 1.0f / 60.0f;
constexpr float kMinControl = 96.0f;  // canvas units
constexpr float kMinContrast = 4.5f;

struct ScreenSize {
  int width, height;
};
const ScreenSize kSizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {1024, 768}};
const char* const kScenes[] = {"scenes/menu.json", "scenes/sablo1.json", "scenes/time_trial.json", "scenes/ai_range.json"};

struct Control {
  std::string name;
  Rect screen;
  float scale = 1.0f;  // pixels per canvas unit
};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const Color& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(const Color& top, float alpha, const Color& below) {
  return {top.r * alpha + below.r * (1 - alpha), top.g * alpha + below.g * (1 - alpha), top.b * alpha + below.b * (1 - alpha), 1};
}
bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f;
}
std::string Describe(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}
std::string PathOf(const SceneObject& o) {
  std::string p = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->owner().name + "/" + p;
  return p;
}

class InterfaceLayoutTest : public ::testing::TestWithParam<ScreenSize> {
protected:
  void Open(const char* scene) {
    World::Reset();
    PlatformOptions options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    ASSERT_TRUE(InitPlatform(options));
    RegisterGameTypes();
    PreferenceStore::Main().Close();
    ASSERT_TRUE(PreferenceStore::Main().Open(":memory:"));
    std::string error;
    ASSERT_TRUE(Content::LoadProject(&error)) << error;
    // The banner the menu shows, docked as in every scene after it.
    Ads::NetworkSettings s;
    s.latencySeconds = 0.0f;
    s.failShare = 0.0f;
    Ads::ResetNetwork(s);
    Ads::Initialize();
    Ads::CreateBanner("layout-banner", AdPosition::BottomCenter);
    Ads::ShowBanner("layout-banner");
    ObjectBatch batch;
    nlohmann::json settings;
    ASSERT_TRUE(BuildSceneFile(scene, batch, settings, &error)) << error;
    World::Get().Commit(batch);
    Run(4);
    SceneObject* banner = World::Get().Find("Ad Overlay/Banner");
    ASSERT_NE(banner, nullptr) << "no banner on screen";
    bannerRect = banner->GetComponent<RectTransform>()->screenRect();
    ASSERT_GT(bannerRect.height, 10.0f);
  }
  void TearDown() override {
    GamePlayManager::instance = nullptr;
    PreferenceStore::Main().Close();
    World::Reset();
    Layers::ResetToBuiltIn();
  }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) World::Get().Step(kLayoutFrame);
  }

  // The controls a touch can reach now: interactable selectables (only modal ones while a modal layer shows)
  // and the demo's touch controls, outside the ad overlay.
  std::vector<Control> Controls() const {
    std::vector<Control> out;
    const bool modal = Ui::ModalShowing();
    Ui::ForEachElement([&](const UiElement& e) {
      if (e.canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay || e.canvas->owner().name == "Ad Overlay") return;
      const Selectable* s = e.object->GetComponent<Selectable>();
      if (!s || !s->IsInteractable() || (modal && !e.modal) || e.alpha <= 0.0f) return;
      out.push_back({PathOf(*e.object), e.object->GetComponent<RectTransform>()->screenRect(), e.canvas->scaleFactor()});
    });
    if (!modal)
      World::Get().ForEachComponent<DemoTouchControls>([&](DemoTouchControls& c) {
        if (!c.owner().activeInHierarchy()) return;
        for (RectTransform* r : {c.stick.Get(), c.fire.Get()})
          if (r && r->owner().activeInHierarchy())
            out.push_back({PathOf(r->owner()), r->screenRect(), r->rootCanvas()->scaleFactor()});
      });
    return out;
  }

  void CheckControls(const std::string& state, bool needsControls) {
    SCOPED_TRACE(state + " at " + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
    const std::vector<Control> controls = Controls();
    if (needsControls) {
      EXPECT_FALSE(controls.empty()) << "nothing to touch";
    }
    // The strip the banner docks in, across the whole width.
    const Rect strip{0.0f, bannerRect.y, 1e6f, bannerRect.yMax() - bannerRect.y};
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const Control& c = controls[i];
      EXPECT_FALSE(Overlap(c.screen, strip)) << c.name << " " << Describe(c.screen) << " lies in the banner's strip";
      EXPECT_GE(c.screen.width / c.scale, kMinControl - 0.5f) << c.name << " is too narrow";
      EXPECT_GE(c.screen.height / c.scale, kMinControl - 0.5f) << c.name << " is too low";
      EXPECT_GE(c.screen.x, -0.5f) << c.name << " leaves the screen";
      EXPECT_LE(c.screen.xMax(), static_cast<float>(GetParam().width) + 0.5f) << c.name << " leaves the screen";
      EXPECT_LE(c.screen.yMax(), static_cast<float>(GetParam().height) + 0.5f) << c.name << " leaves the screen";
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(Overlap(c.screen, controls[j].screen))
            << c.name << " " << Describe(c.screen) << " overlaps " << controls[j].name << " " << Describe(controls[j].screen);
    }
  }

  // Every text drawn over interface images, against what those images make of a black and of a white world.
  void CheckContrast(const std::string& state) {
    SCOPED_TRACE(state + " at " + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
    struct Drawn {
      Rect rect;
      Color color;
      float alpha;
    };
    std::vector<Drawn> images;
    Ui::ForEachElement([&](const UiElement& e) {
      if (e.canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay || !e.graphic || e.alpha <= 0.0f) return;
      // The ad's own creative and label are the ad network's, not the game's interface.
      if (e.canvas->owner().name == "Ad Overlay") return;
      const Rect r = e.object->GetComponent<RectTransform>()->screenRect();
      if (const auto* img = dynamic_cast<const Image*>(e.graphic)) {
        if (img->color.a * e.alpha > 0.02f) images.push_back({r, img->color, img->color.a * e.alpha});
        return;
      }
      const auto* text = dynamic_cast<const Text*>(e.graphic);
      if (!text || text->text.empty() || text->color.a * e.alpha < 0.5f) return;
      const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      bool behind = false;
      for (const Color world : {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}}) {
        Color bg = world;
        for (const Drawn& d : images)
          if (d.rect.Contains(centre)) {
            bg = Over(d.color, d.alpha, bg);
            behind = true;
          }
        if (!behind) return;  // straight over the 3D view: no interface background to measure against
        const Color fg = Over(text->color, text->color.a * e.alpha, bg);
        EXPECT_GE(Contrast(fg, bg), kMinContrast)
            << PathOf(*e.object) << " \"" << text->text << "\" over a " << (world.r > 0.5f ? "white" : "black") << " world";
      }
    });
  }

  void CheckState(const std::string& state, bool needsControls = true) {
    CheckControls(state, needsControls);
    CheckContrast(state);
  }

  // Each modal panel of the scene up on its own, then down again; how many there were.
  std::size_t CheckEveryPanel(const std::string& scene) {
    std::vector<SceneObject*> panels;
    World::Get().ForEachComponent<ModalLayer>([&](ModalLayer& m) {
      if (m.takesPointer && !m.owner().activeSelf()) panels.push_back(&m.owner());
    }, /*includeInactive=*/true);
    for (SceneObject* p : panels) {
      if (p->name == "FullScreen") continue;  // the ad's cover: shown by the ad network, checked below
      p->SetActive(true);
      Run(1);
      CheckState(scene + " with " + PathOf(*p), !p->GetComponentsInChildren<Selectable>(true).empty());
      p->SetActive(false);
      Run(1);
    }
    return panels.size();
  }

  Rect bannerRect;
};

TEST_P(InterfaceLayoutTest, EveryControlIsClearOfTheBannerAndOfEachOtherAndThumbSized) {
  for (const char* scene : kScenes) {
    Open(scene);
    if (HasFatalFailure()) return;
    CheckState(std::string(scene) + " as it opens");
    if (SceneObject* ok = World::Get().Find("Canvas/ObjectivePanel/OK")) {
      ok->GetComponent<Button>()->Press();
      Run(2);
      CheckState(std::string(scene) + " in play");
    }
    // The panels each scene has: the menu's quit, settings and shop; the level's objective (shown at the start),
    // pause, complete, failed, loading and settings; the range's clear and pause.
    const std::string name = scene;
    const std::size_t least = name == "scenes/menu.json" ? 3 : name == "scenes/ai_range.json" ? 2 : 5;
    EXPECT_GE(CheckEveryPanel(scene), least) << scene << ": panels not found, so not checked";
    if (std::string(scene) == "scenes/menu.json") {
      // A full-screen ad over the menu: only its close control is live.
      Ads::LoadInterstitial("layout-ad");
      Run(3);
      Ads::ShowInterstitial("layout-ad");
      Run(2);
      ASSERT_TRUE(Ads::fullScreenShowing());
      SceneObject* close = World::Get().Find("Ad Overlay/FullScreen/Close");
      ASSERT_NE(close, nullptr);
      const Rect r = close->GetComponent<RectTransform>()->screenRect();
      const float scale = close->GetComponent<RectTransform>()->rootCanvas()->scaleFactor();
      EXPECT_GE(r.width / scale, kMinControl - 0.5f);
      EXPECT_GE(r.height / scale, kMinControl - 0.5f);
      EXPECT_TRUE(Controls().empty()) << "a control of the menu is live under the ad";
      Ads::CloseFullScreen();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, InterfaceLayoutTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& screen) {
                           return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });

}  // namespace
