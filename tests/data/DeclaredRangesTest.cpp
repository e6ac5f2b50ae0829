// The game's own components declare their ranges with their fields: a scene giving one a value outside is
// refused whole, with one line naming the file, the place and the field; the bounds themselves load.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempContent.h"

namespace peek {
namespace {

// Loads one small scene for each row of a table, each with a single component of the game, and
// checks either that it loads or that the error text is right. StartGameWorld runs once for the
// whole table, while World::Reset runs before each row, so the setup needed to load these
// components has to survive a reset. The content folder belongs to the fixture and receives a
// differently named scene for each row.
class DeclaredRangesTest : public ::testing::Test {
protected:
  void SetUp() override { testing::StartGameWorld(); }
  void TearDown() override { World::Reset(); }
  testing::TempContent content{"declared_ranges"};
};

TEST_F(DeclaredRangesTest, ComponentsOfEveryFolderRefuseValuesOutsideTheirDeclaredRange) {
  // Some rows pair a bound with a value past it: fieldOfView 179 loads and 180 is refused. A range
  // shown as "> 0" excludes the bound itself, so nearClipPlane 0 is refused, while one shown as
  // ">= 0" or "0..1" includes it, so volume 0 loads.
  struct Case {
    const char* component;  // type and fields, as a scene writes them
    const char* problem;    // empty: loads
  } cases[] = {
      // platform/render, platform/audio, platform/physics, platform/nav, platform/ui
      {R"("type": "Camera", "fieldOfView": 179)", ""},
      {R"("type": "Camera", "fieldOfView": 180)", "/fieldOfView: \"fieldOfView\" 180 is out of its range 1..179"},
      {R"("type": "Camera", "nearClipPlane": 0)", "/nearClipPlane: \"nearClipPlane\" 0 is out of its range > 0"},
      {R"("type": "AudioSource", "volume": 0)", ""},
      {R"("type": "AudioSource", "volume": 1.5)", "/volume: \"volume\" 1.5 is out of its range 0..1"},
      {R"("type": "BoxCollider", "size": [1, 0.001, 1])", ""},
      {R"("type": "BoxCollider", "size": [1, 0, 1])", "/size: \"size\" component 1 (0) is out of its range > 0"},
      {R"("type": "NavMeshAgent", "acceleration": -8)", "/acceleration: \"acceleration\" -8 is out of its range > 0"},
      {R"("type": "NavMeshAgent", "speed": -1)", "/speed: \"speed\" -1 is out of its range >= 0"},
      {R"("type": "Text", "fontSize": 0)", "/fontSize: \"fontSize\" 0 is out of its range 1..300"},
      {R"("type": "PostProcessVolume", "profile": {"bloom": {"threshold": 1, "intensity": 20}})", ""},
      {R"("type": "PostProcessVolume", "profile": {"bloom": {"threshold": 2}})",
       "/profile/bloom/threshold: \"threshold\" 2 is out of its range 0..1"},
      {R"("type": "PostProcessVolume", "profile": {"colorGrading": {"contrast": -101}})",
       "/profile/colorGrading/contrast: \"contrast\" -101 is out of its range -100..100"},
      // soldier/, combat/, health/, flow/, movement/, shop/, demo/
      {R"("type": "CoverBehaviour", "coverHeight": 3)", "/coverHeight: \"coverHeight\" 3 is out of its range 0.2..2"},
      {R"("type": "InteractiveWeapon", "burstSize": 0)", "/burstSize: \"burstSize\" 0 is out of its range >= 1"},
      {R"("type": "InteractiveWeapon", "bulletDamage": -10)", "/bulletDamage: \"bulletDamage\" -10 is out of its range >= 0"},
      {R"("type": "ThreatWarning", "leadTime": 0.05)", "/leadTime: \"leadTime\" 0.05 is out of its range 0.1..3"},
      {R"("type": "CourseGate", "openSeconds": 0)", "/openSeconds: \"openSeconds\" 0 is out of its range > 0"},
      {R"("type": "PointToPointCover", "runSpeed": 0)", "/runSpeed: \"runSpeed\" 0 is out of its range > 0"},
      {R"("type": "LevelReward", "coins": -250)", "/coins: \"coins\" -250 is out of its range >= 0"},
      {R"("type": "PlayerShooting", "RPM": 0)", "/RPM: \"RPM\" 0 is out of its range > 0"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // All rows use the object name "Ranged"; one left over from a row that loaded would make the
    // Find check of a later refused row fail.
    World::Reset();
    const std::string file = "scenes/ranged" + std::to_string(i++) + ".json";
    // The row's text goes between the braces of the only component, so it must be a list of
    // members without outer braces.
    const std::string text = std::string(R"({"objects": [{"name": "Ranged", "components": [{)") + c.component + "}]}]}";
    std::string error;
    const bool loaded = content.LoadScene(text, &error, file);
    // An empty problem marks a row that must load; the checks of the error text don't apply to it.
    if (*c.problem == '\0') {
      EXPECT_TRUE(loaded) << error;
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(World::Get().Find("Ranged"), nullptr) << "a refused scene leaves nothing behind";
    EXPECT_NE(error.find(file), std::string::npos) << error;
    // Object name and component index come first in the place, and the row's problem continues it
    // with the field, down to nested ones such as /profile/bloom/threshold.
    EXPECT_NE(error.find("/Ranged/components/0"), std::string::npos) << error;
    // Vectors are checked by component, counted from zero: size [1, 0, 1] fails at component 1,
    // the middle value.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

}  // namespace
}  // namespace peek
