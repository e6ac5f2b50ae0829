// The enemy AI's assets and components outside the ranges their fields declare: the asset, and any scene
// that uses it, is refused whole with one line naming the file, the place and the field.
#include <gtest/gtest.h>

#include "enemy_ai/AiAsset.h"
#include "enemy_ai/StateController.h"
#include "platform/core/World.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempContent.h"

using namespace peek;
using namespace EnemyAI;

namespace {

// Checks that numbers outside a field's declared range are refused when an asset or a scene is
// loaded. Both tests run a table in which each row writes one JSON file and loads it. A row with
// no expected problem must load, and the others must fail with an error naming the file and the
// field. Values on the limits are included, to show that the limits themselves are allowed. Each
// test starts with a new world and an empty asset cache.
class AiRangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    AiAssets::ClearCache();
  }
  void TearDown() override {
    World::Reset();
    AiAssets::ClearCache();
  }
  peek::testing::TempContent content{"ai_range_test"};
};

TEST_F(AiRangeTest, AssetsOutsideTheirRangesAreRefused) {
  // The rows sit close to the limits: a chance of 100 loads and 101 does not, and a speed of 0
  // loads while -0.1 does not.
  struct Case {
    const char* text;
    // Begins with the field's place in the file, so a match shows that the error points there and
    // not just at the asset.
    const char* problem;  // empty: loads
  } cases[] = {
      {R"({"type": "Enemy AI/General Stats", "patrolSpeed": 0, "patrolWaitTime": 0})", ""},
      {R"({"type": "Enemy AI/General Stats", "patrolSpeed": -2})", "/patrolSpeed: \"patrolSpeed\" -2 is out of its range >= 0"},
      {R"({"type": "Enemy AI/General Stats", "evadeSpeed": -0.1})", "/evadeSpeed: \"evadeSpeed\" -0.1"},
      {R"({"type": "Enemy AI/General Stats", "patrolWaitTime": -5})", "/patrolWaitTime:"},
      {R"({"type": "Enemy AI/Class Stats", "changeCoverChance": 100})", ""},
      {R"({"type": "Enemy AI/Class Stats", "changeCoverChance": 101})", "/changeCoverChance: \"changeCoverChance\" 101 is out of its range 0..100"},
      {R"({"type": "Enemy AI/Class Stats", "bulletDamage": -40})", "/bulletDamage:"},
      {R"({"type": "Enemy AI/Class Stats", "shotRateFactor": -1})", "/shotRateFactor:"},
      {R"({"type": "Enemy AI/Decisions/Waited", "maxTimeToWait": -3})", "/maxTimeToWait:"},
      {R"({"type": "Enemy AI/Decisions/Advance Cover", "waitRounds": -1})", "/waitRounds:"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every row has its own path, so the cache cannot answer with an asset from an earlier row.
    const std::string path = "ai/asset" + std::to_string(i++) + ".json";
    content.Write(path, c.text);
    std::string error;
    AiAsset* asset = AiAssets::Load(path, &error);
    if (*c.problem == '\0') {
      EXPECT_NE(asset, nullptr) << error;
      // A row that should load has no error to look at.
      continue;
    }
    EXPECT_EQ(asset, nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

// The same rule for components: one bad field refuses the scene, so the enemy it belongs to must
// not appear.
TEST_F(AiRangeTest, EnemyFieldsOutsideTheirRangesRefuseTheScene) {
  content.Write("ai/Idle.json", R"({"type": "Enemy AI/State"})");
  content.Write("ai/General.json", R"({"type": "Enemy AI/General Stats"})");
  struct Case {
    const char* type;
    const char* fields;
    const char* problem;  // empty: loads
  } cases[] = {
      {"StateController", R"("viewRadius": 50, "viewAngle": 360, "perceptionRadius": 25)", ""},
      {"StateController", R"("viewRadius": -1)", "/viewRadius: \"viewRadius\" -1 is out of its range 0..50"},
      {"StateController", R"("viewAngle": 361)", "/viewAngle: \"viewAngle\" 361 is out of its range 0..360"},
      {"StateController", R"("perceptionRadius": -4)", "/perceptionRadius:"},
      {"StateController", R"("maximumBurst": -7)", "/maximumBurst:"},
      {"StateController", R"("blindEngageTime": -30)", "/blindEngageTime:"},
      {"AlertManagement", R"("alertRadius": -10)", "/alertRadius: \"alertRadius\" -10 is out of its range 0..50"},
      {"AlertManagement", R"("extraWaves": -1)", "/extraWaves:"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The rows all call their object E. Without a fresh world, an E from the row that loads would
    // still be found when a later row checks that there is none.
    World::Reset();
    peek::testing::StartGameWorld();
    const std::string file = "scenes/enemy" + std::to_string(i++) + ".json";
    // Builds the component's JSON in pieces and leaves the brace open, so that the asset
    // references can still be added below.
    std::string component = std::string(R"({"type": ")") + c.type + "\", " + c.fields;
    // A controller row also names valid assets, which leaves the field under test as the only
    // thing wrong. The alert component gets just its own field.
    if (std::string(c.type) == "StateController")
      component += R"(, "generalStats": "ai/General.json", "currentState": "ai/Idle.json", "remainState": "ai/Idle.json")";
    component += "}";
    std::string error;
    const bool loaded =
        content.LoadScene(R"({"objects": [{"name": "E", "components": [)" + component + "]}]}", &error, file);
    if (*c.problem == '\0') {
      EXPECT_TRUE(loaded) << error;
      continue;
    }
    EXPECT_FALSE(loaded);
    // The object itself was well formed, so finding nothing shows that the scene was dropped
    // whole, not only the bad component.
    EXPECT_EQ(World::Get().Find("E"), nullptr);
    EXPECT_NE(error.find(file), std::string::npos) << error;
    // For several rows this includes the value and the range, as in "-1 is out of its range
    // 0..50", so the wording is checked too.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

}  // namespace
