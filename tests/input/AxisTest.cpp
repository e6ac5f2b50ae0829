// Named axes and buttons from keys (content/input.json), key edges, script overrides and the mouse.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/InputConfig.h"
#include "tests/input/InputFixture.h"

namespace peek {
namespace {

// Feeds key, mouse and override events through InputFeed, steps the world so that the input
// service samples them, and reads the outcome through Input. Raw axis values show the target at
// once, while smoothed ones move toward it by a rate per second, so the expected numbers depend on
// the fixture's frame of 0.1 seconds. Button and key edges last for one sample, which is why many
// tests step again and check that the edge has gone. The last test needs no world and hands JSON
// straight to the config parser.
class InputAxes : public testing_input::InputFixture {};

// One frame moves the value by 3 * 0.1 = 0.3. Three more would reach 1.2, but it stops at 1, and
// the first frame after the release brings it down to 0.7.
TEST_F(InputAxes, KeysDriveRawAndSmoothedValues) {
  InputFeed::KeyDown("d");
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);  // sensitivity 3 per second over 0.1 s
  Frame(3);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // clamped at the target
  InputFeed::KeyUp("d");
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f);  // gravity 3 per second
}

TEST_F(InputAxes, TableOfKeysAndAxes) {
  struct Case {
    const char* key;
    const char* axis;
    float raw;
  };
  const Case cases[] = {{"a", "Horizontal", -1}, {"left", "Horizontal", -1}, {"right", "Horizontal", 1},
                        {"w", "Vertical", 1},    {"down", "Vertical", -1},   {"l", "Analog X", 1},
                        {"k", "Analog Y", -1},   {"left ctrl", "Fire1", 1},  {"q", "Change", 1},
                        {"r", "Reload", 1},      {"g", "Drop", 1}};
  // Each key is lifted before the next goes down, since keys on the same axis add up: left and
  // right together would read 0.
  for (const Case& c : cases) {
    InputFeed::KeyDown(c.key);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw) << c.key;
    InputFeed::KeyUp(c.key);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.0f) << c.key;
  }
}

// Two frames at 3 per second could lower the value from 1 to no less than 0.4. A negative reading
// in the second frame is therefore possible only if the change of direction first drops it to 0.
TEST_F(InputAxes, OppositeKeysCancelAndSnapReversesThroughZero) {
  InputFeed::KeyDown("d");
  Frame(4);
  InputFeed::KeyDown("a");
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  InputFeed::KeyUp("d");
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f);  // snap: jumped to 0, then toward -1
}

// The down and up edges are true for a single frame, while the held state lasts until the release.
// The named button and its key must agree.
TEST_F(InputAxes, ButtonEdgesLastOneFrame) {
  InputFeed::KeyDown("r");
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Reload"));
  EXPECT_TRUE(Input::GetButton("Reload"));
  EXPECT_TRUE(Input::GetKeyDown("r"));
  Frame();
  EXPECT_FALSE(Input::GetButtonDown("Reload"));
  EXPECT_TRUE(Input::GetButton("Reload"));
  EXPECT_TRUE(Input::GetKey("r"));
  InputFeed::KeyUp("r");
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Reload"));
  EXPECT_FALSE(Input::GetButton("Reload"));
  EXPECT_TRUE(Input::GetKeyUp("r"));
  Frame();
  EXPECT_FALSE(Input::GetButtonUp("Reload"));
  EXPECT_FALSE(Input::GetKeyUp("r"));
}

// Both events arrive before one sample. The release is put off to the next frame, so that a quick
// tap still shows both of its edges.
TEST_F(InputAxes, KeyTapBetweenFramesIsPressedThenReleased) {
  InputFeed::KeyDown("m");
  InputFeed::KeyUp("m");
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("m"));
  EXPECT_TRUE(Input::GetKey("m"));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp("m"));
  EXPECT_FALSE(Input::GetKey("m"));
}

// Fire1 also has a key, left ctrl, in the table above; the mouse button drives the same axis and
// the same edges.
TEST_F(InputAxes, MouseButtonIsAKeyOfFire1) {
  InputFeed::MouseButton(0, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_EQ(Input::GetAxisRaw("Fire1"), 1.0f);
  InputFeed::MouseButton(0, false);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// The first move only sets a starting point. The second is a step of (20, -10) and reads as 2 and
// -1, a tenth of the distance. With no further movement the axis is 0 in the next frame, with no
// fading out.
TEST_F(InputAxes, MouseAxesAreTheMovementTimesSensitivity) {
  InputFeed::MouseMove(Vec2(100, 100));
  Frame();
  InputFeed::MouseMove(Vec2(120, 90));
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vec2(120, 90));
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 2.0f, 1e-5f);
  EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -1.0f, 1e-5f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

// An override of 1 also presses the button of that name. Passing nullopt takes the override away,
// and the axis falls back to its keys; for a button this shows up as a release.
TEST_F(InputAxes, OverrideHoldsAValueUntilWithdrawn) {
  InputFeed::SetAxisOverride("Analog X", 0.5f);
  Frame(3);
  EXPECT_EQ(Input::GetAxisRaw("Analog X"), 0.5f);
  EXPECT_EQ(Input::GetAxis("Analog X"), 0.5f);
  InputFeed::SetAxisOverride("Fire1", 1.0f);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  InputFeed::SetAxisOverride("Analog X", std::nullopt);
  InputFeed::SetAxisOverride("Fire1", std::nullopt);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Analog X"), 0.0f);
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

// Nine calls use just two unknown names, so two lines are expected. The name hyper is reported
// once although it is both read and fed.
TEST_F(InputAxes, UnknownNamesAreOneErrorLineEach) {
  LogCapture cap;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Input::GetAxis("Jetpack"), 0.0f);
    EXPECT_FALSE(Input::GetKey("hyper"));
    InputFeed::KeyDown("hyper");
  }
  EXPECT_EQ(cap.CountLevel(LogLevel::Error), 2);
}

// Every text here is valid JSON, so the parse call succeeds and the refusal comes from
// ParseInputConfig. The message must name the file as well as the faulty place, so that a user can
// find the entry.
TEST(InputConfigFile, BadEntriesAreRefusedWithThePlace) {
  struct Case {
    const char* json;
    const char* problem;
  };
  const Case cases[] = {{R"({"axes": [{"name": "X", "positive": "hyper"}]})", "axes/0/positive"},
                        {R"({"axes": [{"positive": "a"}]})", "missing \"name\""},
                        {R"({"axes": [{"name": "X", "gravity": -1}]})", ">= 0"},
                        {R"({"axes": [{"name": "X", "dead": 1.5}]})", "axes/0/dead: \"dead\" 1.5 is out of its range 0..1"},
                        {R"({"axes": [{"name": "X", "type": "joystick"}]})", "axes/0/type"},
                        {R"([1, 2])", "expected {\"axes\""}};
  for (const Case& c : cases) {
    std::vector<AxisDefinition> out;
    std::string err;
    EXPECT_FALSE(ParseInputConfig(nlohmann::json::parse(c.json), "input.json", out, &err)) << c.json;
    // Only a part of the message is looked for, so the wording around it may change.
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    EXPECT_NE(err.find("input.json"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace peek
