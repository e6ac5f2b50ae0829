// Sliders: limits, change notification, the silent set, and dragging.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiService.h"
#include "tests/ui/UiTestScene.h"

namespace peek {
namespace {

// Drives a slider with a range of 1 to 50 through its setters and through pointer events, and
// reads back the value, the notifications and the fill width. The listener added in SetUp appends
// to changes, so the tests tell a notified change from a silent one by that list's length. The
// slider covers x 100 to 500 on the screen.
class UiSliderTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::StartUiWorld();
    SceneObject* canvas = testing::MakeCanvas();
    obj = testing::MakeElement(canvas, "Sensitivity", 100, 100, 400, 40);
    obj->AddComponent<Image>();
    slider = obj->AddComponent<Slider>();
    slider->minValue = 1.0f;
    slider->maxValue = 50.0f;
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  void TearDown() override { testing::StopUiWorld(); }
  SceneObject* obj = nullptr;
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(UiSliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
  // Each row starts from the value the previous one left, so the second 20 is no change and stays
  // silent.
  struct Case {
    float set, expected;
    bool notifies;
  } cases[] = {{20.0f, 20.0f, true}, {20.0f, 20.0f, false}, {80.0f, 50.0f, true}, {-5.0f, 1.0f, true}};
  for (const Case& c : cases) {
    const std::size_t before = changes.size();
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
    EXPECT_EQ(changes.size() - before, c.notifies ? 1u : 0u) << c.set;
    if (c.notifies) {
      EXPECT_FLOAT_EQ(changes.back(), c.expected);
    }
  }
  slider->SetValueWithoutNotify(33.0f);
  EXPECT_FLOAT_EQ(slider->value(), 33.0f);
  // Still the three notifying rows of the table; the silent set added nothing.
  EXPECT_EQ(changes.size(), 3u);
  slider->wholeNumbers = true;
  slider->SetValue(12.6f);
  EXPECT_FLOAT_EQ(slider->value(), 13.0f);
}

TEST_F(UiSliderTest, DraggingSetsTheValueFromThePointer) {
  UiService* ui = UiService::Current();
  ui->PointerDown(0, {100, 120});  // left edge
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  ui->PointerMove(0, {300, 120});  // middle
  // Halfway along the 400 units, so 1 + 49 * 0.5 = 25.5.
  EXPECT_NEAR(slider->value(), 25.5f, 1e-3f);
  // The press began on the slider, so the drag keeps its hold outside the rectangle and the value
  // stops at the maximum.
  ui->PointerMove(0, {900, 120});  // far beyond the right edge
  EXPECT_FLOAT_EQ(slider->value(), 50.0f);
  ui->PointerUp(0, {900, 120});
  ui->PointerMove(0, {100, 120});  // released: no more effect
  EXPECT_FLOAT_EQ(slider->value(), 50.0f);
}

TEST_F(UiSliderTest, FillFollowsTheValue) {
  SceneObject* fillObj = testing::MakeElement(obj, "Fill", 0, 0, 0, 0);
  auto* fill = fillObj->GetComponent<RectTransform>();
  fill->anchorMin = {0, 0};
  fill->anchorMax = {1, 1};
  slider->fillRect = fill;
  // This is a quarter of the range above the minimum, so the fill must take a quarter of 400.
  slider->SetValue(1.0f + 49.0f * 0.25f);
  EXPECT_NEAR(fill->width(), 100.0f, 1e-3f);
}

}  // namespace
}  // namespace peek
