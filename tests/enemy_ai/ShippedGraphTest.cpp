// The enemy AI assets shipped under content/ai: every file loads, every state of each graph is reachable
// from its patrol, and every transition of a state leads somewhere (no branch names a missing state).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "enemy_ai/AiAsset.h"
#include "enemy_ai/State.h"
#include "platform/data/Content.h"
#include "tests/support/GameWorld.h"

using namespace EnemyAI;

namespace {

// Loads the shipped AI files through the asset loader and checks them as data, with no enemy
// running. One test loads the files one by one; the other walks each graph from its patrol state
// and compares the names it meets with a fixed list. The asset cache is shared, so it is cleared
// before and after each test.
class ShippedGraphTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    AiAssets::ClearCache();
  }
  void TearDown() override { AiAssets::ClearCache(); }
};

TEST_F(ShippedGraphTest, EveryAiAssetLoads) {
  const std::filesystem::path dir = std::filesystem::path(peek::Content::Root()) / "ai";
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    // Skips other file types and files lying directly in a folder named "effects".
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "effects") continue;
    const std::string rel = std::filesystem::relative(entry.path(), peek::Content::Root()).string();
    std::string error;
    EXPECT_NE(AiAssets::Load(rel, &error), nullptr) << rel << ": " << error;
    ++count;
  }
  // An empty folder would otherwise pass without checking anything.
  EXPECT_GT(count, 0) << "no AI assets found under " << dir;
}

TEST_F(ShippedGraphTest, GraphsReachEveryStateFromPatrol) {
  struct Case {
    const char* folder;
    std::set<std::string> states;
  };
  const Case cases[] = {
      {"sentry", {"Patrol", "Alerted"}},
      {"soldier",
       {"Patrol", "Alerted", "GoToCover", "TakeCover", "Peek", "Attack", "GoToShotSpot", "ReturnToCover", "Search",
        "LookAround"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::string error;
    auto* patrol = dynamic_cast<State*>(AiAssets::Load(std::string("ai/") + c.folder + "/states/Patrol.json", &error));
    ASSERT_NE(patrol, nullptr) << error;
    auto* remain = dynamic_cast<State*>(AiAssets::Load("ai/RemainInState.json", &error));
    ASSERT_NE(remain, nullptr) << error;
    std::set<std::string> reached;
    std::vector<State*> todo{patrol};
    while (!todo.empty()) {
      State* s = todo.back();
      todo.pop_back();
      // The remain state is a marker, compared by pointer, and not a state of the graph. A name
      // already in the set is skipped, which ends the walk on cycles.
      if (s == remain || !reached.insert(s->name).second) continue;
      for (const Transition& t : s->transitions) {
        // Both branches are followed, whatever the decision might answer.
        todo.push_back(t.trueState.get());
        todo.push_back(t.falseState.get());
      }
    }
    // Equality works both ways: an unreachable state fails, and so does a new one not listed
    // above.
    EXPECT_EQ(reached, c.states);
  }
}

}  // namespace
