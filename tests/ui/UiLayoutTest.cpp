// Rectangle layout and canvas scaling.
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "tests/ui/UiTestScene.h"

namespace peek {
namespace {

using testing::MakeCanvas;
using testing::MakeElement;

// Checks layout from the bare rectangle arithmetic up to positions on the screen. The first test
// gives a RectTransform its parent rectangle directly, while the others build a canvas with
// elements and read sizes, scale factors or corners back through it. Expected numbers are worked
// out by hand for a 1280 by 720 screen, where the canvas scale is 1, unless a test sets another
// size. TearDown restores that size for the tests that follow.
class UiLayoutTest : public ::testing::Test {
protected:
  void SetUp() override { testing::StartUiWorld(); }
  void TearDown() override {
    Screen::SetSize(1280, 720);
    testing::StopUiWorld();
  }
};

struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expected;  // inside a parent of (0, 0, 1000, 500)
};

// The size is the anchor span times the parent size plus sizeDelta, and the pivot sits at
// anchoredPosition from its anchor point. For the horizontal stretch the height is 0 + 30, the
// pivot lies at 250 + 100 = 350, and half the height below it gives y = 335.
TEST_F(UiLayoutTest, AnchorsPivotAndSizeTable) {
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {450, 225, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 40}, {10, -10}, {10, 450, 200, 40}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {10, 5, 980, 490}},
      {"bottom-right, pivot right", {1, 0}, {1, 0}, {1, 0}, {160, 56}, {-24, 24}, {816, 24, 160, 56}},
      {"horizontal stretch, fixed height", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 30}, {0, 100}, {0, 335, 1000, 30}},
  };
  for (const LayoutCase& c : cases) {
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.anchoredPosition = c.anchoredPosition;
    Rect r = rt.LayoutIn({0, 0, 1000, 500});
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.what;
    EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.what;
  }
}

TEST_F(UiLayoutTest, CanvasScalesToTheReferenceResolution) {
  SceneObject* canvasObj = MakeCanvas();
  Canvas* canvas = canvasObj->GetComponent<Canvas>();
  // At 2560 by 720 the width ratio is 2 and the height ratio 1. Match 0 takes the width and match
  // 1 the height; 0.5 blends them as powers, giving the square root of 2, where a plain average
  // would give 1.5.
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {{1280, 720, 0.5f, 1.0f}, {1920, 1080, 0.5f, 1.5f}, {2560, 720, 0.0f, 2.0f},
               {2560, 720, 1.0f, 1.0f}, {2560, 720, 0.5f, 1.41421356f}};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
  }
  // A button at canvas (100, 50) of 200×40 lands at 1.5× on a 1920×1080 screen.
  Screen::SetSize(1920, 1080);
  canvas->matchWidthOrHeight = 0.5f;
  SceneObject* button = MakeElement(canvasObj, "Button", 100, 50, 200, 40);
  Rect s = button->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(s.x, 150.0f, 1e-3f);
  EXPECT_NEAR(s.y, 75.0f, 1e-3f);
  EXPECT_NEAR(s.width, 300.0f, 1e-3f);
  EXPECT_NEAR(s.height, 60.0f, 1e-3f);
}

TEST_F(UiLayoutTest, WidthWritesKeepAnchorsAndHeight) {
  // A health bar stretched inside its frame: writing the width must not disturb height or anchors.
  SceneObject* canvas = MakeCanvas();
  SceneObject* frame = MakeElement(canvas, "HealthBar", 20, 20, 300, 30);
  SceneObject* barObj = World::Get().CreateObject("Bar", frame);
  auto* bar = barObj->AddComponent<RectTransform>();
  bar->anchorMin = {0, 0};
  bar->anchorMax = {1, 1};
  bar->pivot = {0, 0.5f};
  // With stretched anchors the size delta is added to the frame's 300 by 30, which leaves 290 by
  // 20.
  bar->sizeDelta = {-10, -10};
  ASSERT_FLOAT_EQ(bar->width(), 290.0f);
  const float original = bar->width();
  const float leftEdge = bar->rect().x;
  // 40 percent of 290 is 116. As the anchors still contribute 300, the size delta has to become
  // -184 for that width.
  bar->SetWidth(original * 40.0f / 100.0f);
  EXPECT_FLOAT_EQ(bar->width(), 116.0f);
  EXPECT_FLOAT_EQ(bar->height(), 20.0f);
  EXPECT_EQ(bar->anchorMin, Vec2(0, 0));
  EXPECT_EQ(bar->anchorMax, Vec2(1, 1));
  // The pivot on the left edge keeps the bar's left edge in place.
  EXPECT_FLOAT_EQ(bar->rect().x, leftEdge);
  bar->SetSize({50.0f, 8.0f});
  EXPECT_FLOAT_EQ(bar->width(), 50.0f);
  EXPECT_FLOAT_EQ(bar->height(), 8.0f);
}

TEST_F(UiLayoutTest, RotationAboutThePivotTurnsTheCorners) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* arrow = MakeElement(canvas, "Arrow", 600, 300, 80, 40);
  auto* rt = arrow->GetComponent<RectTransform>();
  rt->pivot = {0.5f, 0.5f};
  // Set again after the pivot, because the position places the pivot and the pivot has just moved
  // from the corner to the middle.
  rt->anchoredPosition = {640, 360};  // pivot at the screen centre
  arrow->transform().SetLocalEulerAngles({0, 0, 90});
  Vec2 c[4];
  ASSERT_TRUE(rt->GetScreenCorners(c));
  // Turned a quarter counter-clockwise: the bottom-left corner goes to the bottom-right of a 40×80 box.
  EXPECT_NEAR(c[0].x, 660.0f, 1e-3f);
  EXPECT_NEAR(c[0].y, 320.0f, 1e-3f);
  Rect bounds = rt->screenRect();
  EXPECT_NEAR(bounds.width, 40.0f, 1e-3f);
  EXPECT_NEAR(bounds.height, 80.0f, 1e-3f);
}

}  // namespace
}  // namespace peek
