// The sensitivity slider: ten times the camera's aiming speed shown and stored, the initial set storing
// nothing, and the stored value reaching the camera through the on-screen controls at creation.
#include <gtest/gtest.h>

#include "combat/ThirdPersonOrbitCam.h"
#include "controls/DemoSceneManagement.h"
#include "flow/SliderHandler.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/GameWorld.h"
#include "tests/support/StoreWorld.h"

using namespace peek;

namespace {

// Follows one setting through the three places that hold it: the camera's two aiming speeds, the
// slider with its text, and the "aimingSpeed" key, where slider and key hold ten times the speed.
// A test first makes the camera or stores a value, then builds the slider on an inactive object,
// and then calls Open, which activates it and runs one frame. By the end of that frame the handler
// has picked its starting value. Later changes go through Slider::SetValue and have to reach the
// camera, the text and the store.
class SliderHandlerTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(peek::testing::StartStoreWorld()); }
  void TearDown() override { peek::testing::EndStoreWorld(); }
  ThirdPersonOrbitCam* MakeCamera(float speed) {
    SceneObject* o = World::Get().CreateObject("Main Camera");
    o->tag = "MainCamera";
    auto* cam = o->AddComponent<ThirdPersonOrbitCam>();
    cam->horizontalAimingSpeed = speed;
    cam->verticalAimingSpeed = speed;
    return cam;
  }
  // The slider as the settings panel authors it: 10..150 in whole numbers, a "value" child with the text.
  SliderHandler* MakeSlider() {
    World& w = World::Get();
    SceneObject* o = w.CreateObject("Sensitivity");
    // Kept inactive until Open, so that the range and the "value" child are in place before the
    // handler first runs. A test can also note the store's state before that.
    o->SetActive(false);
    slider = o->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 150;
    slider->wholeNumbers = true;
    valueText = w.CreateObject("value", o)->AddComponent<Text>();
    auto* h = o->AddComponent<SliderHandler>();
    return h;
  }
  void Open(SliderHandler* h) {
    h->owner().SetActive(true);
    World::Get().Step(1.0f / 60.0f);
  }
  Slider* slider = nullptr;
  Text* valueText = nullptr;
};

TEST_F(SliderHandlerTest, FirstActivationShowsTenTimesTheCameraSpeedAndStoresNothing) {
  ThirdPersonOrbitCam* cam = MakeCamera(6.0f);
  SliderHandler* h = MakeSlider();
  // Taken as a baseline before activation, so the check compares against it and does not assume
  // that the store starts with no pending changes.
  const std::size_t pending = PreferenceStore::Main().PendingChanges();
  Open(h);
  EXPECT_EQ(h->cam.Get(), cam) << "the camera is found on the main camera";
  EXPECT_FLOAT_EQ(slider->value(), 60.0f);
  EXPECT_EQ(valueText->text, "60");
  EXPECT_FALSE(PreferenceStore::Main().HasKey("aimingSpeed")) << "the initial set raised a change";
  EXPECT_EQ(PreferenceStore::Main().PendingChanges(), pending);
}

TEST_F(SliderHandlerTest, MovingTheSliderSetsBothSpeedsAndStoresTheShownValue) {
  struct Case {
    float value;
    float speed;
    const char* text;
  } cases[] = {{20, 2, "20"}, {150, 15, "150"}, {35, 3.5f, "35"}, {10, 1, "10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts the store world anew for this case, so that no camera, slider or stored value of the
    // previous case takes part.
    SetUp();
    ThirdPersonOrbitCam* cam = MakeCamera(6.0f);
    // Gives the two speeds different starting values, 6 and 4, so that the checks show both being
    // overwritten with the same one: 35 on the slider makes both 3.5.
    cam->verticalAimingSpeed = 4.0f;
    SliderHandler* h = MakeSlider();
    Open(h);
    slider->SetValue(c.value);  // as a drag does
    EXPECT_FLOAT_EQ(cam->horizontalAimingSpeed, c.speed);
    EXPECT_FLOAT_EQ(cam->verticalAimingSpeed, c.speed);
    EXPECT_FLOAT_EQ(PreferenceStore::Main().GetFloat("aimingSpeed", -1), c.value);
    EXPECT_EQ(valueText->text, c.text);
    // One pending change means that the move was stored once and that the handler leaves the flush
    // to others.
    EXPECT_EQ(PreferenceStore::Main().PendingChanges(), 1u) << "stored but not flushed";
  }
}

TEST_F(SliderHandlerTest, AStoredValueReachesTheCameraAtCreationAndTheSliderShowsIt) {
  PreferenceStore::Main().SetFloat("aimingSpeed", 20.0f);
  ThirdPersonOrbitCam* cam = MakeCamera(6.0f);
  auto* controls = World::Get().CreateObject("Controls")->AddComponent<DemoSceneManagement>();
  controls->orbitCam = cam;
  // No frame has run yet, and orbitCam was assigned after AddComponent returned, so the speeds
  // were already set while the controls were being created: 20 / 10 = 2.
  ASSERT_FLOAT_EQ(cam->horizontalAimingSpeed, 2.0f);
  ASSERT_FLOAT_EQ(cam->verticalAimingSpeed, 2.0f);
  SliderHandler* h = MakeSlider();
  Open(h);
  EXPECT_FLOAT_EQ(slider->value(), 20.0f);
  EXPECT_EQ(valueText->text, "20");
}

TEST_F(SliderHandlerTest, WithoutAnOrbitCameraTheSliderWorksOnTheStoredValue) {
  // The menu has no orbit camera: the slider shows what is stored (or the camera's default) and stores.
  struct Case {
    bool stored;
    float value;
    float shown;
  } cases[] = {{false, 0, ThirdPersonOrbitCam().horizontalAimingSpeed * 10}, {true, 45, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetUp();
    if (c.stored) PreferenceStore::Main().SetFloat("aimingSpeed", c.value);
    SliderHandler* h = MakeSlider();
    Open(h);
    EXPECT_EQ(h->cam.Get(), nullptr);
    EXPECT_FLOAT_EQ(slider->value(), c.shown);
    slider->SetValue(30);
    // Without a camera a move must still reach the store, which is how a value set in the menu
    // gets to a camera created later.
    EXPECT_FLOAT_EQ(PreferenceStore::Main().GetFloat("aimingSpeed", -1), 30.0f);
    EXPECT_EQ(valueText->text, "30");
  }
}

TEST_F(SliderHandlerTest, ValuesShowInTheShortestGeneralForm) {
  struct Case {
    // Whole values show no decimal point and fractions no trailing zeros: 2.5 stays "2.5" and does
    // not become "2.50".
    float v;
    const char* text;
  } cases[] = {{60, "60"}, {2.5f, "2.5"}, {0, "0"}, {150, "150"}, {12.25f, "12.25"}};
  for (const Case& c : cases) EXPECT_EQ(SliderHandler::FormatValue(c.v), c.text);
}

}  // namespace
