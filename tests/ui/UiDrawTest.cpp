// What the interface puts in the overlay (on the null renderer): fill, group opacity, the immediate-mode pass.
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/RenderService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestScene.h"

namespace peek {
namespace {

class UiDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::StartUiWorld();
    canvas = testing::MakeCanvas();
  }
  void TearDown() override { testing::StopUiWorld(); }
  // Every call advances the world by one frame, so changes made to elements show up in the overlay
  // it returns. Read the result before calling it again, as a later frame redraws the overlay.
  const Overlay& Frame() {
    World::Get().Step(1.0f / 60.0f);
    return RenderService::Current()->overlay();
  }
  // Bounding box of the overlay's vertices.
  static Rect Bounds(const Overlay& o, std::size_t firstQuad, std::size_t quads) {
    // The limits start inverted so that the first vertex replaces both. With no quads they would
    // stay that way and give a negative size, so the tests assert the quad count first.
    Vec2 lo{1e9f}, hi{-1e9f};
    // A quad owns four consecutive vertices: quad 2 starts at vertex 8.
    for (std::size_t i = firstQuad * 4; i < (firstQuad + quads) * 4; ++i) {
      lo = glm::min(lo, o.vertices()[i].position);
      hi = glm::max(hi, o.vertices()[i].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  SceneObject* canvas = nullptr;
};

TEST_F(UiDrawTest, FilledImageCoversItsFillOfTheRectangle) {
  auto* image = testing::MakeElement(canvas, "Health", 100, 50, 400, 20)->AddComponent<Image>();
  image->type = ImageType::Filled;
  // Origin 0 fills from the left and origin 1 from the right: half of 400 is 200, which starts at
  // x 100 or at 100 + 200 = 300. A fill of 1.7 is held to 1 and covers the full width.
  struct Case {
    float fill;
    int origin;
    Rect expected;
  } cases[] = {{0.5f, 0, {100, 50, 200, 20}}, {0.25f, 0, {100, 50, 100, 20}}, {0.5f, 1, {300, 50, 200, 20}},
               {1.7f, 0, {100, 50, 400, 20}}};
  for (const Case& c : cases) {
    image->SetFillAmount(c.fill);
    image->fillOrigin = c.origin;
    const Overlay& o = Frame();
    ASSERT_EQ(o.quadCount(), 1u) << c.fill;
    Rect r = Bounds(o, 0, 1);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.fill;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.fill;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.fill;
  }
  // An empty fill must add no quad at all, not one of zero width.
  image->SetFillAmount(0.0f);
  EXPECT_EQ(Frame().quadCount(), 0u);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
  image->SetFillAmount(-3.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);  // the fraction stays within 0..1
}

TEST_F(UiDrawTest, GroupOpacityMultipliesThroughNestedGroups) {
  SceneObject* hud = testing::MakeElement(canvas, "WeaponHUD", 0, 0, 300, 100);
  auto* outer = hud->AddComponent<CanvasGroup>();
  SceneObject* inner = testing::MakeElement(hud, "Mag", 0, 0, 100, 100);
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* image = testing::MakeElement(inner, "Round", 0, 0, 10, 10)->AddComponent<Image>();
  image->color = {1, 1, 1, 0.8f};
  outer->SetAlpha(1.0f);
  ASSERT_EQ(Frame().quadCount(), 1u);
  // The opacities multiply down the tree: 1.0 from the outer group, 0.5 from the inner one and 0.8
  // from the image give 0.4.
  EXPECT_NEAR(Frame().vertices()[0].color.a, 0.4f, 1e-5f);
  outer->SetAlpha(0.0f);  // the level flow hides the weapon HUD this way
  // At zero opacity the image is left out of the overlay instead of being drawn transparent.
  EXPECT_EQ(Frame().quadCount(), 0u);
}

class GuiProbe : public Component {
public:
  void OnInterfacePass() override {
    GuiStyle style;
    style.fontSize = 50;
    // The second argument is the distance down from the top edge. On a screen 720 high it is 660,
    // which puts the label's top at 60 in the overlay, where y grows upwards.
    Gui::Label(Gui::FromTopLeft(0.0f, static_cast<float>(Screen::height()) - 60.0f, 30.0f, 30.0f), "100", style);
  }
};

TEST_F(UiDrawTest, ImmediateModeRectanglesAreMeasuredFromTheTop) {
  World::Get().CreateObject("Probe")->AddComponent<GuiProbe>();
  World::Get().Step(1.0f / 60.0f);  // starts the probe
  const Overlay& o = Frame();
  ASSERT_GT(o.quadCount(), 0u);
  const Rect text = Bounds(o, 0, o.quadCount());
  // A label 60 pixels above the bottom edge, top-aligned: its glyphs sit in the lowest 60 rows.
  EXPECT_LT(text.yMax(), 61.0f);
  // Together with the upper limit this pins the text to the bottom of the screen. If the distance
  // were taken from the bottom edge, the label would land near the top.
  EXPECT_GT(text.y, 0.0f);
  EXPECT_GE(text.x, 0.0f);
}

TEST_F(UiDrawTest, TextsAndRectanglesShareOneDrawCall) {
  // Rows are 30 apart and 28 high, so they do not overlap. Each adds one rectangle and then its
  // text, so the two kinds alternate in drawing order.
  for (int i = 0; i < 20; ++i) {
    SceneObject* e = testing::MakeElement(canvas, "Row", 10, 30.0f * i, 300, 28);
    e->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    SceneObject* label = testing::MakeElement(e, "Label", 0, 0, 300, 28);
    label->AddComponent<Text>()->text = "Row " + std::to_string(i);
  }
  const Overlay& o = Frame();
  // The rectangles make up only 20 quads, so passing 60 shows that the letters were drawn too.
  EXPECT_GT(o.quadCount(), 60u);
  // If rectangles and letters needed different draw states, the alternation would split the
  // overlay into as many as 40 batches.
  EXPECT_EQ(o.batches().size(), 1u);
}

}  // namespace
}  // namespace peek
