// The pointer hit test: what lies under a screen position, topmost first, and what never takes the pointer.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "tests/ui/UiTestScene.h"

namespace peek {
namespace {

using testing::MakeCanvas;
using testing::MakeElement;

class UiHitTestTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::StartUiWorld();
    canvas = MakeCanvas();
    button = MakeElement(canvas, "OK", 100, 100, 200, 50);
    button->AddComponent<Image>();
    button->AddComponent<Button>();
  }
  void TearDown() override { testing::StopUiWorld(); }
  SceneObject* canvas = nullptr;
  SceneObject* button = nullptr;
};

TEST_F(UiHitTestTest, FindsTheButtonUnderThePointerAndNothingBesideIt) {
  EXPECT_EQ(Ui::HitTest({150, 120}), button);
  EXPECT_EQ(Ui::HitTest({100, 100}), button);  // the bottom-left edge belongs to the element
  EXPECT_TRUE(Ui::IsPointerOverElement({299, 149}));
  const Vec2 beside[] = {{99, 120}, {300, 120}, {150, 150}, {150, 99}, {640, 360}};
  for (Vec2 p : beside) EXPECT_EQ(Ui::HitTest(p), nullptr) << p.x << ", " << p.y;
}

TEST_F(UiHitTestTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
  SceneObject* cover = MakeElement(canvas, "Cover", 150, 100, 200, 50);
  cover->AddComponent<Image>();
  EXPECT_EQ(Ui::HitTest({200, 120}), cover);
  EXPECT_EQ(Ui::HitTest({120, 120}), button);

  SceneObject* popupCanvas = MakeCanvas("Popup");
  popupCanvas->GetComponent<Canvas>()->sortingOrder = 5;
  SceneObject* popup = MakeElement(popupCanvas, "Panel", 0, 0, 400, 400);
  popup->AddComponent<Image>();
  // The popup canvas was created after, but sorting order decides; lower it and the first canvas wins.
  EXPECT_EQ(Ui::HitTest({200, 120}), popup);
  popupCanvas->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(Ui::HitTest({200, 120}), cover);
  auto all = Ui::RaycastAll({200, 120});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], cover);
  EXPECT_EQ(all[1], button);
  EXPECT_EQ(all[2], popup);
}

TEST_F(UiHitTestTest, ElementsThatDoNotTakeThePointerAreSkipped) {
  const Vec2 p{150, 120};
  // A label over the button does not block it unless content asks.
  SceneObject* label = MakeElement(button, "Label", 0, 0, 200, 50);
  label->AddComponent<Text>()->text = "OK";
  EXPECT_EQ(Ui::HitTest(p), button);
  label->GetComponent<Text>()->raycastTarget = true;
  EXPECT_EQ(Ui::HitTest(p), label);
  label->GetComponent<Text>()->raycastTarget = false;

  button->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(Ui::HitTest(p), nullptr);
  button->GetComponent<Image>()->raycastTarget = true;

  button->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(Ui::HitTest(p), nullptr);
  button->GetComponent<Image>()->SetEnabled(true);

  button->SetActive(false);
  EXPECT_EQ(Ui::HitTest(p), nullptr);
  button->SetActive(true);

  auto* group = canvas->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(Ui::HitTest(p), nullptr);
  group->blocksRaycasts = true;
  group->SetAlpha(0.0f);  // invisible is not the same as letting touches through
  EXPECT_EQ(Ui::HitTest(p), button);
}

TEST_F(UiHitTestTest, WorldSpaceCanvasesNeverTakeThePointer) {
  canvas->GetComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  EXPECT_EQ(Ui::HitTest({150, 120}), nullptr);
}

}  // namespace
}  // namespace peek
