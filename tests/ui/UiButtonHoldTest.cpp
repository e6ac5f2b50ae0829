// Buttons held by the pointer: onPress when the pointer goes down, onRelease once when it lifts (wherever,
// and even if the button was switched off meanwhile), bound in content like onClick; the scenario steps
// that press and release a button by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scenario/StepRegistry.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "tests/support/TempContent.h"
#include "tests/ui/UiTestScene.h"

namespace peek {

// Records the argument of every hold call, in order ("down" for true, "up" for false).
class UiHoldReceiver : public Component {
public:
  // The table test clears this list and the click count before each case, because its cases share
  // one loaded scene.
  std::vector<std::string> calls;
  int clicks = 0;
  void Hold(bool press) { calls.push_back(press ? "down" : "up"); }
  void Clicked() { ++clicks; }
  // Content names methods by string, and these are the names it can use. The scene below binds
  // Hold and Clicked, and the last test binds a name that is absent here to get a refusal.
  static void Describe(TypeBuilder<UiHoldReceiver>& t) {
    t.Method("Hold", &UiHoldReceiver::Hold).Method("Clicked", &UiHoldReceiver::Clicked);
  }
};

namespace {

// Fire is anchored and pivoted at the bottom-left corner, so it covers x 100 to 300 and y 100 to
// 200: (150, 150) is on it and (900, 600) is off it. The two hold bindings differ only in their
// argument, and the last test searches for that exact text, spacing included.
const char* kHoldScene = R"({
  "objects": [
    {"name": "Controls", "components": [{"type": "UiHoldReceiver"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Fire", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
        {"type": "Image"},
        {"type": "Button",
         "onPress": [{"target": "Controls", "method": "Hold", "arg": true}],
         "onRelease": [{"target": "Controls", "method": "Hold", "arg": false}],
         "onClick": [{"target": "Controls", "method": "Clicked"}]}]}
    ]}
  ]
})";

class UiButtonHoldTest : public ::testing::Test {
protected:
  // The type registry outlives a suite, so the lookup keeps a repeated run in the same process
  // from registering the type twice.
  static void SetUpTestSuite() {
    if (!TypeRegistry::Get().Find("UiHoldReceiver")) RegisterComponent<UiHoldReceiver>("UiHoldReceiver");
  }
  void SetUp() override { testing::StartUiWorld(); }
  void TearDown() override { testing::StopUiWorld(); }
  // Writes the text as scenes/t.json under the temporary root and commits it to the world only if
  // the whole file builds.
  bool Load(const std::string& text, std::string* error) { return content.LoadScene(text, error); }
  // Looks the object up on each call and dereferences it unchecked, so a test must first assert
  // that Load succeeded.
  UiHoldReceiver* receiver() { return World::Get().Find("Controls")->GetComponent<UiHoldReceiver>(); }
  // Includes inactive objects because the table test still asks for the button after switching it
  // off.
  Button* fire() { return World::Get().FindIncludingInactive("Canvas/Fire")->GetComponent<Button>(); }

  // Built before SetUp and destroyed after TearDown, so the content root points at the temporary
  // folder for the whole test. The name differs from the one in the other button suite, which
  // keeps their folders apart.
  testing::TempContent content{"uihold"};
};

using Calls = std::vector<std::string>;

// One scene serves all the cases. Each row gives where the pointer goes down and lifts, what
// happens to the button in between, and the calls and clicks that must result.
TEST_F(UiButtonHoldTest, PointerDownPressesAndItsPointerUpReleasesOnce) {
  std::string error;
  ASSERT_TRUE(Load(kHoldScene, &error)) << error;
  UiService* ui = UiService::Current();
  ASSERT_NE(ui, nullptr);
  enum class Meanwhile { Nothing, Deactivate, NotInteractable };
  struct Case {
    const char* what;
    Vec2 down, up;
    Meanwhile meanwhile;
    bool cancel;  // the touch is cancelled instead of ending
    Calls calls;
    int clicks;
  } cases[] = {
      {"tap on the button", {150, 150}, {160, 150}, Meanwhile::Nothing, false, {"down", "up"}, 1},
      {"slid off before lifting", {150, 150}, {900, 600}, Meanwhile::Nothing, false, {"down", "up"}, 0},
      {"down beside the button", {900, 600}, {150, 150}, Meanwhile::Nothing, false, {}, 0},
      {"hidden while held", {150, 150}, {150, 150}, Meanwhile::Deactivate, false, {"down", "up"}, 0},
      {"made non-interactable while held", {150, 150}, {150, 150}, Meanwhile::NotInteractable, false,
       {"down", "up"}, 0},
      {"touch cancelled", {150, 150}, {150, 150}, Meanwhile::Nothing, true, {"down", "up"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what an earlier row left behind: the fourth leaves the button inactive and the fifth
    // leaves it non-interactable.
    World::Get().FindIncludingInactive("Canvas/Fire")->SetActive(true);
    fire()->interactable = true;
    receiver()->calls.clear();
    receiver()->clicks = 0;
    ui->PointerDown(0, c.down);
    if (c.meanwhile == Meanwhile::Deactivate) World::Get().Find("Canvas/Fire")->SetActive(false);
    if (c.meanwhile == Meanwhile::NotInteractable) fire()->interactable = false;
    // The pointer travels to the lifting point before it lifts. In the slid-off row it is already
    // at (900, 600) by then, so the release has to go to the button that was pressed, not to
    // whatever lies under the pointer.
    ui->PointerMove(0, c.up);
    // A cancelled touch must still release the button, or it would stay held, but it must not
    // count as a click.
    if (c.cancel) ui->CancelPointer(0);
    else ui->PointerUp(0, c.up);
    // The row that starts beside the button expects no calls at all: lifting over a button that
    // was never pressed is not a release.
    EXPECT_EQ(receiver()->calls, c.calls);
    EXPECT_EQ(receiver()->clicks, c.clicks);
    EXPECT_FALSE(fire()->isHeld());
  }
}

TEST_F(UiButtonHoldTest, OtherFingersNeitherPressNorReleaseTheHeldButton) {
  std::string error;
  ASSERT_TRUE(Load(kHoldScene, &error)) << error;
  UiService* ui = UiService::Current();
  ui->PointerDown(0, {150, 150});
  // Pointer 1 goes down, lifts and is then cancelled after it has already lifted. None of this may
  // add a call, since the hold belongs to pointer 0.
  ui->PointerDown(1, {160, 160});  // a second finger on the same button
  ui->PointerUp(1, {160, 160});
  ui->CancelPointer(1);
  EXPECT_EQ(receiver()->calls, Calls({"down"}));
  EXPECT_TRUE(fire()->isHeld());
  ui->PointerUp(0, {150, 150});
  EXPECT_EQ(receiver()->calls, Calls({"down", "up"}));
}

TEST_F(UiButtonHoldTest, AScriptedPressWithoutAPointerClicksButDoesNotHold) {
  std::string error;
  ASSERT_TRUE(Load(kHoldScene, &error)) << error;
  // Press() reports success and runs onClick alone. It has no matching lift, so a "down" from it
  // would never get its "up".
  EXPECT_TRUE(fire()->Press());
  EXPECT_EQ(receiver()->clicks, 1);
  EXPECT_TRUE(receiver()->calls.empty());
}

TEST_F(UiButtonHoldTest, PointerDownAndUpStepsHoldAndReleaseByPath) {
  std::string error;
  ASSERT_TRUE(Load(kHoldScene, &error)) << error;
  // The steps have to be registered before FindStep can return them.
  scenario::RegisterUiSteps();
  const scenario::StepHandler* down = scenario::FindStep("pointer_down");
  const scenario::StepHandler* up = scenario::FindStep("pointer_up");
  ASSERT_NE(down, nullptr);
  ASSERT_NE(up, nullptr);
  scenario::StepContext ctx;
  std::string message;
  const nlohmann::json onFire = {{"button", "Canvas/Fire"}};
  ASSERT_TRUE((*down)(onFire, ctx, &message)) << message;
  EXPECT_TRUE(fire()->isHeld());
  // The refused second press must also leave no trace: the call list checked below holds a single
  // "down".
  EXPECT_FALSE((*down)(onFire, ctx, &message)) << "a held button was pressed twice";
  EXPECT_NE(message.find("already held"), std::string::npos) << message;
  ASSERT_TRUE((*up)(onFire, ctx, &message)) << message;
  EXPECT_EQ(receiver()->calls, Calls({"down", "up"}));
  EXPECT_EQ(receiver()->clicks, 1) << "lifting over the button clicks it, as a finger does";
  EXPECT_FALSE((*up)(onFire, ctx, &message));
  EXPECT_NE(message.find("not held"), std::string::npos) << message;

  // Three ways a step can name no usable button: a path with no object, an object without a
  // Button, and a path that is not a string.
  struct Bad {
    nlohmann::json step;
    const char* fragment;
  } bad[] = {
      {{{"button", "Canvas/Nothing"}}, "no object"},
      {{{"button", "Canvas"}}, "has no Button"},
      {{{"button", 3}}, "malformed"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE((*down)(b.step, ctx, &message)) << b.step.dump();
    EXPECT_NE(message.find(b.fragment), std::string::npos) << message;
  }
  // The button is free again after the release above, so only the flag can cause this refusal.
  fire()->interactable = false;
  EXPECT_FALSE((*down)(onFire, ctx, &message));
  EXPECT_NE(message.find("not interactable"), std::string::npos) << message;
  EXPECT_EQ(receiver()->calls, Calls({"down", "up"}));
}

TEST_F(UiButtonHoldTest, AHoldBindingToAMissingMethodIsRefusedWithTheFile) {
  std::string scene = kHoldScene;
  // The argument false picks out the onRelease binding, as onPress passes true. The six characters
  // replaced are the word Hold with its two quotes, so the JSON stays well formed and only the
  // method name is wrong.
  scene.replace(scene.find("\"Hold\", \"arg\": false"), 6, "\"Held\"");
  std::string error;
  LogCapture cap;
  EXPECT_FALSE(Load(scene, &error));
  EXPECT_NE(error.find("onRelease"), std::string::npos) << error;
  EXPECT_NE(error.find("Held"), std::string::npos) << error;
}

}  // namespace
}  // namespace peek
