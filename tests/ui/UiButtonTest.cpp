// Buttons: handlers bound in content and added by code, presses by a script step and by the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/scenario/StepRegistry.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiService.h"
#include "tests/support/TempContent.h"
#include "tests/ui/UiTestScene.h"

namespace peek {

// A receiver of button bindings, as game components are.
class UiTestReceiver : public Component {
public:
  int okPresses = 0;
  // Starts at -1 so that the bound argument 2 can only have come from a call.
  int lastCategory = -1;
  void OkObjectiveBtn() { ++okPresses; }
  void ShowCategory(int c) { lastCategory = c; }
  // Makes the methods reachable by name from the scene's bindings. A method left out here could
  // not be bound, and the scene would be refused.
  static void Describe(TypeBuilder<UiTestReceiver>& t) {
    t.Field("okPresses", &UiTestReceiver::okPresses)
        .Method("OkObjectiveBtn", &UiTestReceiver::OkObjectiveBtn)
        .Method("ShowCategory", &UiTestReceiver::ShowCategory);
  }
};

namespace {

// OK covers x 100 to 300 and y 100 to 160, so (150, 120) is on it and (350, 120) is past its right
// edge. Panel stretches over the whole canvas but has nothing to draw or press, so a point on it
// outside OK should hit nothing. The click has two bindings, one plain and one with an argument.
const char* kScene = R"({
  "objects": [
    {"name": "Manager", "components": [{"type": "UiTestReceiver"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [
        {"name": "OK", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "sizeDelta": [200, 60]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Manager", "method": "OkObjectiveBtn"},
                                         {"target": "Manager", "method": "ShowCategory", "arg": 2}]}]}
      ]}
    ]}
  ]
})";

// Each test gets a fresh interface world and loads the scene itself, so press counts start from
// zero.
class UiButtonTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Registration lasts for the whole process, so a second run of the suite finds the type
    // already there and skips it.
    if (!TypeRegistry::Get().Find("UiTestReceiver")) RegisterComponent<UiTestReceiver>("UiTestReceiver");
  }
  void SetUp() override { testing::StartUiWorld(); }
  void TearDown() override { testing::StopUiWorld(); }
  bool Load(const std::string& text, std::string* error) { return content.LoadScene(text, error); }
  // Valid only after a successful Load, since the result of Find is not checked.
  UiTestReceiver* receiver() { return World::Get().Find("Manager")->GetComponent<UiTestReceiver>(); }

  testing::TempContent content{"ui"};
};

TEST_F(UiButtonTest, ContentBindingIsCalledWhenAScriptPressesTheButton) {
  std::string error;
  ASSERT_TRUE(Load(kScene, &error)) << error;
  scenario::RegisterUiSteps();
  // This step finds its button by path and involves no pointer, so the button's place on the
  // screen plays no part.
  const scenario::StepHandler* press = scenario::FindStep("press");
  ASSERT_NE(press, nullptr);
  scenario::StepContext ctx;
  std::string message;
  ASSERT_TRUE((*press)({{"do", "press"}, {"button", "Canvas/Panel/OK"}}, ctx, &message)) << message;
  EXPECT_EQ(receiver()->okPresses, 1);
  EXPECT_EQ(receiver()->lastCategory, 2);  // the bound argument reaches the method

  // Each refusal must say what was wrong with the path: Missing does not exist, while Panel exists
  // but carries no Button.
  struct Case {
    const char* path;
    const char* fragment;
  } failures[] = {{"Canvas/Panel/Missing", "no object"}, {"Canvas/Panel", "has no Button"}};
  for (const Case& c : failures) {
    EXPECT_FALSE((*press)({{"do", "press"}, {"button", c.path}}, ctx, &message)) << c.path;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
  }
  World::Get().Find("Canvas/Panel/OK")->GetComponent<Button>()->interactable = false;
  EXPECT_FALSE((*press)({{"do", "press"}, {"button", "Canvas/Panel/OK"}}, ctx, &message));
  EXPECT_NE(message.find("not interactable"), std::string::npos) << message;
  // Switches off the parent, not the button. The button is still non-interactable from the check
  // above, so the step has to report the inactivity even though both reasons apply.
  World::Get().Find("Canvas/Panel")->SetActive(false);
  EXPECT_FALSE((*press)({{"do", "press"}, {"button", "Canvas/Panel/OK"}}, ctx, &message));
  EXPECT_NE(message.find("inactive"), std::string::npos) << message;
  // The count from the first press is unchanged, so none of the four refusals reached the handler.
  EXPECT_EQ(receiver()->okPresses, 1);
}

TEST_F(UiButtonTest, ClickStepPressesWhatTheHitTestFinds) {
  std::string error;
  ASSERT_TRUE(Load(kScene, &error)) << error;
  scenario::RegisterUiSteps();
  scenario::StepContext ctx;
  std::string message;
  const scenario::StepHandler* click = scenario::FindStep("click");
  // Goes by screen position, so the button has to be found by the hit test, unlike in the press
  // step.
  ASSERT_TRUE((*click)({{"do", "click"}, {"position", {150, 120}}}, ctx, &message)) << message;
  EXPECT_EQ(receiver()->okPresses, 1);
  EXPECT_FALSE((*click)({{"do", "click"}, {"position", {350, 120}}}, ctx, &message));
  EXPECT_NE(message.find("nothing"), std::string::npos) << message;
  EXPECT_EQ(receiver()->okPresses, 1);
}

TEST_F(UiButtonTest, BindingToAMissingMethodIsRefusedWithTheFile) {
  std::string scene = kScene;
  // The sixteen characters are the method name with its quotes. It occurs once in the scene, so
  // the second binding stays valid.
  scene.replace(scene.find("\"OkObjectiveBtn\""), 16, "\"NoSuchBtn\"");
  std::string error;
  LogCapture cap;
  // LoadScene returns before it commits the batch when the build fails. That is why Manager is
  // absent from the world even though it is listed ahead of the faulty button.
  EXPECT_FALSE(Load(scene, &error));
  EXPECT_NE(error.find("t.json"), std::string::npos) << error;
  EXPECT_NE(error.find("NoSuchBtn"), std::string::npos) << error;
  EXPECT_EQ(World::Get().Find("Manager"), nullptr);  // nothing half-loaded
}

TEST_F(UiButtonTest, CodeListenersRunAfterBindingsAndRemoveAllKeepsContent) {
  std::string error;
  ASSERT_TRUE(Load(kScene, &error)) << error;
  Button* ok = World::Get().Find("Canvas/Panel/OK")->GetComponent<Button>();
  std::vector<int> order;
  // Stores the press count as it stands when the listener runs: 1 if the content binding went
  // first, 0 if it came later.
  ok->onClick.AddListener([&] { order.push_back(receiver()->okPresses); });
  EXPECT_TRUE(ok->Press());
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], 1);  // the content binding had already run
  // Clears only what code has added. The next press leaves the order list at one entry but still
  // raises the receiver's count to 2.
  ok->onClick.RemoveAllListeners();
  EXPECT_TRUE(ok->Press());
  EXPECT_EQ(order.size(), 1u);
  EXPECT_EQ(receiver()->okPresses, 2);
}

TEST_F(UiButtonTest, ListenersChangedDuringAPressTakeEffectAfterIt) {
  std::string error;
  ASSERT_TRUE(Load(kScene, &error)) << error;
  Button* ok = World::Get().Find("Canvas/Panel/OK")->GetComponent<Button>();
  std::vector<std::string> calls;
  // The first listener removes every listener and adds a new one; the press still reaches the second
  // listener as it stood when the press began, and the next press reaches only the new one.
  ok->onClick.AddListener([&] {
    calls.push_back("first");
    // The running listener removes itself here and then goes on using its captures, so the press
    // must keep the list it is calling alive until it ends.
    ok->onClick.RemoveAllListeners();
    ok->onClick.AddListener([&] { calls.push_back("added"); });
    // The count shows the changed list at once, although the press in progress still works through
    // the old one.
    EXPECT_EQ(ok->onClick.listenerCount(), 1u);
  });
  // Lets the second listener press again only once; without it the nested presses would never end.
  bool pressedAgain = false;
  ok->onClick.AddListener([&] {
    calls.push_back("second");
    // A listener that presses again sees the same list; the changes made then wait for the outer press too.
    if (!pressedAgain) {
      pressedAgain = true;
      ok->Press();
    }
  });
  EXPECT_TRUE(ok->Press());
  // The outer press calls first and then second, whose nested press calls both again before it
  // returns. "added" is missing because neither press picks up the new list.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "second"}));
  calls.clear();
  EXPECT_TRUE(ok->Press());
  // The first listener ran twice and added a listener each time, but its second run also removed
  // the one added before. One is left, so "added" appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
  EXPECT_EQ(ok->onClick.listenerCount(), 1u);
}

TEST_F(UiButtonTest, PointerPressesOnlyWhenItBeginsAndEndsOverAnInteractableButton) {
  std::string error;
  ASSERT_TRUE(Load(kScene, &error)) << error;
  UiService* ui = UiService::Current();
  ASSERT_NE(ui, nullptr);
  // The rows move one condition at a time: where the pointer lifts, where it starts, and whether
  // the enclosing group allows input.
  struct Case {
    const char* what;
    Vec2 down, up;
    bool groupInteractable;
    int presses;
  } cases[] = {
      {"tap on the button", {150, 120}, {160, 125}, true, 1},
      {"dragged off before release", {150, 120}, {500, 500}, true, 0},
      {"began beside, ended on it", {500, 500}, {150, 120}, true, 0},
      {"group not interactable", {150, 120}, {150, 120}, false, 0},
  };
  for (const Case& c : cases) {
    auto* group = World::Get().Find("Canvas/Panel")->GetComponent<CanvasGroup>();
    // The first row adds the group and later rows find it again, so the panel never gets a second
    // one.
    if (!group) group = World::Get().Find("Canvas/Panel")->AddComponent<CanvasGroup>();
    // The button's own flag stays true throughout, so in the last row the group alone blocks the
    // press.
    group->interactable = c.groupInteractable;
    // The receiver's count runs on across the rows, so each row compares the difference.
    const int before = receiver()->okPresses;
    ui->PointerDown(0, c.down);
    ui->PointerMove(0, c.up);
    ui->PointerUp(0, c.up);
    EXPECT_EQ(receiver()->okPresses - before, c.presses) << c.what;
  }
  // A second finger does not steal the press of the first.
  World::Get().Find("Canvas/Panel")->GetComponent<CanvasGroup>()->interactable = true;
  const int before = receiver()->okPresses;
  ui->PointerDown(0, {150, 120});
  ui->PointerDown(1, {500, 500});
  // Finger 1 lifts over the button but began at (500, 500), so it must not press. Finger 0, still
  // down since before, must then complete its own press.
  ui->PointerUp(1, {150, 120});
  EXPECT_EQ(receiver()->okPresses, before);
  ui->PointerUp(0, {150, 120});
  EXPECT_EQ(receiver()->okPresses, before + 1);
}

}  // namespace
}  // namespace peek
