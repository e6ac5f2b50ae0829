// The demo player's touch controls and the demonstration scene's pause: the stick and the fire button feed
// the axes the keys feed (and give them back to the keys when let go), and the pause button or Escape
// freezes the scene behind its panel and resumes it.
#include <gtest/gtest.h>

#include <string>

#include "demo/DemoTouchControls.h"
#include "demo/RangePause.h"
#include "game_types.h"
#include "platform/Platform.h"
#include "platform/core/Clock.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace peek;

namespace {

// Checks the stick's arithmetic by itself, then loads the range scene and plays fingers, keys and
// button presses into it. Each scene test feeds input, runs some frames of a sixtieth of a second,
// and only then reads the axes, the panel or the time scale. The World, input, time scale, layers
// and preference store are shared between tests, so the fixture sets them up and puts them back.
constexpr float kRangeFrame = 1.0f / 60.0f;

TEST(RangeControlsTest, StickValueIsTheFingersOffsetOverTheRadiusAtMostOne) {
  struct Case {
    Vec2 finger;
    Vec2 value;
  };
  const Vec2 c{200.0f, 200.0f};
  // Offsets are divided by the radius of 100, and only a result longer than 1 is shortened. (170,
  // 240) is off by (-30, 40) and gives (-0.3, 0.4); (300, 300) would give (1, 1), of length 1.414,
  // and is scaled to 0.7071 on each axis.
  const Case cases[] = {{{200, 200}, {0, 0}}, {{250, 200}, {0.5f, 0}}, {{200, 100}, {0, -1}},
                        {{500, 200}, {1, 0}}, {{300, 300}, {0.7071068f, 0.7071068f}}, {{170, 240}, {-0.3f, 0.4f}}};
  for (const Case& k : cases) {
    const Vec2 v = DemoTouchControls::StickValue(k.finger, c, 100.0f);
    EXPECT_NEAR(v.x, k.value.x, 1e-5f) << k.finger.x << "," << k.finger.y;
    EXPECT_NEAR(v.y, k.value.y, 1e-5f) << k.finger.x << "," << k.finger.y;
  }
  // A radius of zero gives a centred stick instead of a division by zero.
  EXPECT_EQ(DemoTouchControls::StickValue({10, 10}, c, 0.0f), Vec2(0.0f));
}

class RangeSceneTest : public ::testing::Test {
protected:
  // The game's types are registered before the scene that uses them is built. A failed ASSERT here
  // makes GoogleTest skip the test body, but TearDown still runs.
  void SetUp() override {
    World::Reset();
    ASSERT_TRUE(InitPlatform({}));
    RegisterGameTypes();
    // Any store left open is closed first, then an in-memory one takes its place, so saved
    // preferences cannot affect the test.
    PreferenceStore::Main().Close();
    ASSERT_TRUE(PreferenceStore::Main().Open(":memory:"));
    std::string error;
    ASSERT_TRUE(Content::LoadProject(&error)) << error;
    ObjectBatch batch;
    nlohmann::json settings;
    ASSERT_TRUE(BuildSceneFile("scenes/ai_range.json", batch, settings, &error)) << error;
    World::Get().Commit(batch);
    Run(3);
  }
  void TearDown() override {
    InputFeed::ClearAll();
    // A test that stops while paused would otherwise leave the time scale at 0 for the next one.
    Time::SetTimeScale(1.0f);
    PreferenceStore::Main().Close();
    World::Reset();
    Layers::ResetToBuiltIn();
  }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) World::Get().Step(kRangeFrame);
  }
  // The path must name an active object with a RectTransform, because neither lookup is checked.
  static Vec2 Centre(const char* path) {
    const Rect r = World::Get().Find(path)->GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  static float HalfWidth(const char* path) {
    return World::Get().Find(path)->GetComponent<RectTransform>()->screenRect().width * 0.5f;
  }
};

TEST_F(RangeSceneTest, TheStickAndTheFireButtonFeedTheKeysAxesTogether) {
  const Vec2 stick = Centre("Canvas/TouchControls/Stick"), fire = Centre("Canvas/TouchControls/Fire");
  // Half the stick's width serves as its radius: moving the finger by r reads as 1, by half of r
  // as 0.5.
  const float r = HalfWidth("Canvas/TouchControls/Stick");
  InputFeed::PointerDown(0, stick);
  Run(1);
  InputFeed::PointerMove(0, stick + Vec2(r, 0.0f));  // full right
  Run(3);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  EXPECT_FALSE(Input::GetButton("Fire1")) << "the finger on the stick fires";
  // Pointer ids keep the fingers apart, so the press on FIRE must not end or move the drag held by
  // pointer 0.
  InputFeed::PointerDown(1, fire);  // a second finger, on FIRE, while the first still moves
  InputFeed::PointerMove(0, stick + Vec2(0.0f, r * 0.5f));
  Run(3);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.5f, 1e-3f);
  EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.0f, 1e-3f);
  InputFeed::PointerUp(1, fire);
  InputFeed::PointerUp(0, stick);
  Run(3);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  // Let go, the axes are the keys' again.
  InputFeed::KeyDown("d");
  Run(2);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f) << "the keys no longer move the player";
  InputFeed::KeyUp("d");
  Run(1);
}

TEST_F(RangeSceneTest, PauseButtonAndEscapeFreezeAndResumeTheScene) {
  // The panel starts inactive, so it needs the lookup that includes inactive objects.
  SceneObject* panel = World::Get().FindIncludingInactive("Canvas/PausePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  World::Get().Find("Canvas/PauseButton")->GetComponent<Button>()->Press();
  Run(1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Press and release each get a frame of their own, so the later Escape counts as a new press.
  // Escape has to work although the time scale is 0.
  InputFeed::KeyDown("escape");
  Run(1);
  InputFeed::KeyUp("escape");
  Run(1);
  EXPECT_FALSE(panel->activeSelf()) << "Escape does not resume";
  EXPECT_EQ(Time::timeScale(), 1.0f);
  InputFeed::KeyDown("escape");
  Run(1);
  InputFeed::KeyUp("escape");
  Run(1);
  EXPECT_TRUE(panel->activeSelf()) << "Escape does not pause";
  // A finger on the stick while paused moves nothing.
  const Vec2 stick = Centre("Canvas/TouchControls/Stick");
  // At 0.9 of the radius the stick would read about 0.9 if it were live, so the zero below comes
  // from the pause.
  InputFeed::PointerDown(0, stick + Vec2(HalfWidth("Canvas/TouchControls/Stick") * 0.9f, 0.0f));
  Run(2);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  InputFeed::PointerUp(0, stick);
  // Leaving through the menu must also restore the time scale, or whatever runs next would stay
  // frozen.
  World::Get().Find("Canvas/PausePanel/Menu")->GetComponent<Button>()->Press();
  Run(2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
