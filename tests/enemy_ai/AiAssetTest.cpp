// Loading the shared AI assets: kinds by their editor menu names, one instance per file, states that lead
// back to each other, controllers in a scene sharing them, and bad files refused whole with their place.
#include <gtest/gtest.h>

#include "enemy_ai/AiAsset.h"
#include "enemy_ai/AiStats.h"
#include "enemy_ai/State.h"
#include "enemy_ai/StateController.h"
#include "platform/core/World.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempContent.h"

using namespace peek;
using namespace EnemyAI;

namespace {

// Checks that AI asset files written to a temporary folder load into one shared graph of objects.
// The tests write small JSON files, load them by path or through a scene, and compare pointers to
// show that every reference to a file gives the same object. The cache is global, so it is emptied
// around each test, and a kind must be registered before a file naming it is loaded. This action
// helps by counting how often it was finished and by reading one field from its file. The later
// tests turn to bad files, which must give a null result or a failed scene plus an error naming
// the cause.
class CountingAction : public Action {
public:
  // The default differs from the 3 in the test file, so reading 3 proves the field came from JSON.
  int step = 1;
  int loadedCalls = 0;
  void Act(StateController&) override {}
  // The loader's call after loading, counted to show that an object referred to several times is
  // finished once.
  void OnLoaded() override { ++loadedCalls; }
  // Ties the JSON key to the member; a key that a kind does not describe makes its file fail to
  // load.
  static void Describe(AiAssetBuilder<CountingAction>& b) { b.Field("step", &CountingAction::step); }
};

class AiAssetTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    AiAssets::ClearCache();
    // From here on a file whose "type" is this string makes a CountingAction.
    RegisterAiAsset<CountingAction>("Test AI/Counting");
  }
  void TearDown() override {
    // The world goes first, so no controller in it still refers to the assets when the cache is
    // emptied.
    World::Reset();
    AiAssets::ClearCache();
  }
  // As a member it exists before SetUp and is removed after TearDown, so the files are there for
  // the whole test.
  peek::testing::TempContent content{"ai_asset_test"};
};

// Patrol leads to Alert and Alert back to Patrol, so a loader that made a new object for each
// reference would never finish. One Load call on Patrol has to bring in all the files it reaches.
TEST_F(AiAssetTest, StatesLeadingBackToEachOtherAreOneInstanceEach) {
  content.Write("ai/Count.json", R"({"type": "Test AI/Counting", "step": 3})");
  content.Write("ai/Always.json", R"({"type": "Test AI/Counting"})");
  content.Write("ai/Patrol.json", R"({"type": "Enemy AI/State", "actions": ["ai/Count.json"],
    "sceneGizmoColor": [0, 0, 1, 1],
    "transitions": [{"decision": "ai/Hear.json", "trueState": "ai/Alert.json", "falseState": "ai/Remain.json"}]})");
  // The same action is listed twice on purpose: both entries must point at one object, which is
  // also the one Patrol uses.
  content.Write("ai/Alert.json", R"({"type": "Enemy AI/State", "actions": ["ai/Count.json", "ai/Count.json"],
    "transitions": [{"decision": "ai/Hear.json", "trueState": "ai/Remain.json", "falseState": "ai/Patrol.json"}]})");
  // It gives no colour, so the last check can read the default grey from it.
  content.Write("ai/Remain.json", R"({"type": "Enemy AI/State"})");
  content.Write("ai/Hear.json", R"({"type": "Test AI/Decision"})");
  // A decision kind made for the test.
  struct Yes : Decision {
    bool Decide(StateController&) override { return true; }
  };
  // Registered before the load, because Hear.json is read as part of loading Patrol.
  RegisterAiAsset<Yes>("Test AI/Decision");

  std::string error;
  auto* patrol = dynamic_cast<State*>(AiAssets::Load("ai/Patrol.json", &error));
  ASSERT_NE(patrol, nullptr) << error;
  // The file gives no name, so this one comes from the file name without its folder and extension.
  EXPECT_EQ(patrol->name, "Patrol");
  EXPECT_EQ(patrol->kind, "Enemy AI/State");
  EXPECT_EQ(patrol->sceneGizmoColor, (Color{0, 0, 1, 1}));
  // A fatal check, since the next line indexes the list.
  ASSERT_EQ(patrol->transitions.size(), 1u);
  State* alert = patrol->transitions[0].trueState.get();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->name, "Alert");
  EXPECT_EQ(alert->transitions[0].falseState.get(), patrol) << "the cycle closes on the same instance";
  EXPECT_EQ(alert->transitions[0].decision.get(), patrol->transitions[0].decision.get());
  ASSERT_EQ(alert->actions.size(), 2u);
  EXPECT_EQ(alert->actions[0].get(), patrol->actions[0].get());
  auto* count = dynamic_cast<CountingAction*>(patrol->actions[0].get());
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->step, 3);
  // Count.json is referred to three times, once by Patrol and twice by Alert, yet is finished
  // once.
  EXPECT_EQ(count->loadedCalls, 1) << "finished once, after the whole load";
  // Alert was only reached through Patrol, and asking for it by path still gives that same object.
  EXPECT_EQ(AiAssets::Load("ai/Alert.json", &error), alert) << "loaded once for the run";
  EXPECT_EQ(patrol->sceneGizmoColor.a, 1.0f);
  EXPECT_EQ(dynamic_cast<State*>(AiAssets::Load("ai/Remain.json", &error))->sceneGizmoColor,
            (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

// Two enemies in one scene name the same files, and each must end up with the same objects. The
// values are then read back through a controller to show that the fields arrived.
TEST_F(AiAssetTest, ControllersInASceneShareTheAssets) {
  content.Write("ai/General.json", R"({"type": "Enemy AI/General Stats", "patrolSpeed": 3, "coverMask": 2048})");
  content.Write("ai/Class.json", R"({"type": "Enemy AI/Class Stats", "weaponType": "LONG", "changeCoverChance": 40})");
  content.Write("ai/Idle.json", R"({"type": "Enemy AI/State"})");
  // A pattern for snprintf: the only %s is the object's name, so the two enemies differ in nothing
  // else.
  const char* enemy = R"({"name": "%s", "components": [{"type": "StateController",
      "generalStats": "ai/General.json", "classStats": "ai/Class.json", "currentState": "ai/Idle.json",
      "remainState": "ai/Idle.json", "viewRadius": 20, "bullets": 30}]})";
  // Large enough for the filled pattern; snprintf would cut a longer text instead of writing past
  // the end.
  char a[512], b[512];
  std::snprintf(a, sizeof a, enemy, "A");
  std::snprintf(b, sizeof b, enemy, "B");
  std::string error;
  ASSERT_TRUE(content.LoadScene(std::string(R"({"objects": [)") + a + "," + b + "]}", &error)) << error;
  auto* ca = World::Get().Find("A")->GetComponent<StateController>();
  auto* cb = World::Get().Find("B")->GetComponent<StateController>();
  ASSERT_TRUE(ca->generalStats);
  EXPECT_EQ(ca->generalStats.get(), cb->generalStats.get());
  EXPECT_EQ(ca->currentState.get(), cb->currentState.get());
  EXPECT_FLOAT_EQ(ca->generalStats->patrolSpeed, 3.0f);
  EXPECT_FLOAT_EQ(ca->generalStats->chaseSpeed, 5.0f) << "defaults stand for fields left out";
  // 2048 is 1 << 11, a mask with only layer 11 set.
  EXPECT_EQ(ca->generalStats->coverMask, 2048u);
  EXPECT_EQ(ca->classStats->weaponType, WeaponType::LONG);
  EXPECT_EQ(ca->classStats->changeCoverChance, 40);
  // The magazine size is not in the file: the controller takes it from the bullets it starts with.
  EXPECT_EQ(ca->magBullets(), 30);
}

// Each case loads a bad file, looks for a telling piece of the error, then replaces the file with
// a good one at the same path and loads again.
TEST_F(AiAssetTest, BadFilesAreRefusedWholeWithTheirPlace) {
  struct Case {
    const char* name;
    const char* text;     // of ai/Bad.json
    const char* problem;  // a fragment of the error line
  };
  content.Write("ai/Idle.json", R"({"type": "Enemy AI/State"})");
  // Cut off in the middle of the list, so it is not valid JSON at all.
  content.Write("ai/Broken.json", R"({"type": "Enemy AI/State", "actions": [)");
  // A good file of the wrong kind, for the case that puts it where a state belongs.
  content.Write("ai/Stats.json", R"({"type": "Enemy AI/General Stats"})");
  const Case cases[] = {
      {"no kind", R"({"actions": []})", "missing \"type\""},
      {"unknown kind", R"({"type": "Enemy AI/Dance"})", "unknown AI asset kind \"Enemy AI/Dance\""},
      {"unknown field", R"({"type": "Enemy AI/State", "speed": 2})", "speed"},
      {"wrong value type", R"({"type": "Enemy AI/General Stats", "patrolSpeed": "fast"})", "patrolSpeed"},
      {"a state where an action belongs", R"({"type": "Enemy AI/State", "actions": ["ai/Idle.json"]})",
       "is a \"Enemy AI/State\""},
      {"null action", R"({"type": "Enemy AI/State", "actions": [null]})", "actions/0"},
      {"transition without false state",
       R"({"type": "Enemy AI/State", "transitions": [{"decision": "ai/D.json", "trueState": "ai/Idle.json"}]})",
       "falseState"},
      {"state that is not a state",
       R"({"type": "Enemy AI/State", "transitions": [{"decision": "ai/D.json", "trueState": "ai/Stats.json",
          "falseState": "ai/Idle.json"}]})",
       "is a \"Enemy AI/General Stats\""},
      {"a file it refers to is broken",
       R"({"type": "Enemy AI/State", "transitions": [{"decision": "ai/D.json", "trueState": "ai/Broken.json",
          "falseState": "ai/Idle.json"}]})",
       "Broken.json"},
      {"missing file", R"({"type": "Enemy AI/State", "actions": ["ai/Nowhere.json"]})", "Nowhere.json"},
  };
  struct No : Decision {
    bool Decide(StateController&) override { return false; }
  };
  RegisterAiAsset<No>("Test AI/No");
  // A valid decision, so the transition cases fail for their own reason and not for the decision.
  content.Write("ai/D.json", R"({"type": "Test AI/No"})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use the path ai/Bad.json, so the good asset loaded at the end of one case would
    // otherwise be returned for the next.
    AiAssets::ClearCache();
    content.Write("ai/Bad.json", c.text);
    std::string error;
    EXPECT_EQ(AiAssets::Load("ai/Bad.json", &error), nullptr);
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    // Refused whole: fixing the file makes it load, nothing of the failed load was kept.
    content.Write("ai/Bad.json", R"({"type": "Enemy AI/State"})");
    // The cache is not cleared before this load, so it passes only if the failed attempt left
    // nothing behind for the path.
    EXPECT_NE(AiAssets::Load("ai/Bad.json", &error), nullptr) << error;
  }
}

// The error has to carry both ends of the chain: the controller field that named the asset and the
// unknown kind inside it.
TEST_F(AiAssetTest, SceneWithABadAiAssetIsRefused) {
  content.Write("ai/Bad.json", R"({"type": "Enemy AI/Nothing"})");
  std::string error;
  EXPECT_FALSE(content.LoadScene(
      R"({"objects": [{"name": "E", "components": [{"type": "StateController", "currentState": "ai/Bad.json"}]}]})",
      &error));
  EXPECT_NE(error.find("currentState"), std::string::npos) << error;
  EXPECT_NE(error.find("Enemy AI/Nothing"), std::string::npos) << error;
}

}  // namespace
