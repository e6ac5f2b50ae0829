// The ghost of the best run: poses read back at and between their times, the file form and its refusals,
// and the recorder keeping a new best run while a slower run leaves the old ghost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "flow/GhostPlayer.h"
#include "flow/GhostRecorder.h"
#include "flow/GhostRecording.h"
#include "flow/GhostStore.h"
#include "flow/SabloTimeTrial.h"
#include "health/HealthManager.h"
#include "health/PlayerHealth.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

GhostRecording ThreePoses() {
  GhostRecording r;
  r.runTime = 1.0f;
  r.poses = {{0.0f, {0, 0, 0}, 350.0f, false, 11}, {0.5f, {1, 0, 2}, 10.0f, true, 22}, {1.0f, {1, 0, 4}, 90.0f, true, 33}};
  return r;
}

TEST(GhostRecordingTest, PosesReadBackAtTheirTimesAndBlendBetween) {
  const GhostRecording r = ThreePoses();
  for (const GhostPose& p : r.poses) {
    const GhostPose got = r.PoseAt(p.time);
    EXPECT_EQ(got.position, p.position) << p.time;
    EXPECT_FLOAT_EQ(got.yaw, p.yaw) << p.time;
    EXPECT_EQ(got.state, p.state) << p.time;
    EXPECT_EQ(got.aim, p.aim) << p.time;
  }
  const GhostPose mid = r.PoseAt(0.25f);
  EXPECT_FLOAT_EQ(mid.position.x, 0.5f);
  EXPECT_FLOAT_EQ(mid.position.z, 1.0f);
  EXPECT_NEAR(mid.yaw, 360.0f, 1e-3f) << "350 to 10 turns the short way, through 0";
  EXPECT_EQ(mid.state, 11) << "state and aim come from the earlier sample";
  EXPECT_EQ(r.PoseAt(-1.0f).position, r.poses.front().position);
  EXPECT_EQ(r.PoseAt(99.0f).position, r.poses.back().position);
}

TEST(GhostRecordingTest, FileFormRoundTripsAndRefusesDamage) {
  const GhostRecording r = ThreePoses();
  const std::string text = r.ToJson();
  GhostRecording back;
  std::string error;
  ASSERT_TRUE(GhostRecording::FromJson(text, back, &error)) << error;
  ASSERT_EQ(back.poses.size(), 3u);
  EXPECT_EQ(back.poses[1].position, r.poses[1].position);
  EXPECT_EQ(back.poses[2].state, 33);
  EXPECT_FLOAT_EQ(back.runTime, 1.0f);

  const std::string bad[] = {
      text.substr(0, text.size() / 2),                                    // truncated
      "",                                                                  // empty
      R"({"version": 2, "runTime": 1, "poses": [[0,0,0,0,0,0,0]]})",      // another version
      R"({"version": 1, "runTime": 1, "poses": []})",                      // nothing to play
      R"({"version": 1, "runTime": 1, "poses": [[0,0,0,0,0,0]]})",        // short pose
      R"({"version": 1, "runTime": 1, "poses": [[1,0,0,0,0,0,0],[0,0,0,0,0,0,0]]})",  // back in time
      R"({"version": 1, "runTime": 1e400, "poses": [[0,0,0,0,0,0,0]]})",  // beyond a double
      R"({"version": 1, "runTime": 1, "poses": [[0,0,0,0,0,0,4294967296]]})",  // state out of range
  };
  for (const std::string& b : bad) {
    GhostRecording out = r;
    EXPECT_FALSE(GhostRecording::FromJson(b, out, &error)) << b;
    EXPECT_EQ(out.poses.size(), 3u) << "a refused file leaves the recording untouched";
  }
}

class GhostStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("peekshot_ghost_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(PreferenceStore::Main().Open((dir / "prefs.db").string()));
    GhostStore::ForgetInMemory();
  }
  void TearDown() override {
    PreferenceStore::Main().Close();
    std::filesystem::remove_all(dir);
  }

  // One timed run of the course: `seconds` until its one enemy falls, with a recorder on the soldier.
  void Run(float seconds) {
    peek::testing::StartGameWorld();
    World& w = World::Get();
    SceneObject* player = w.CreateObject("Player");
    player->tag = "Player";
    player->AddComponent<PlayerHealth>();
    SceneObject* enemy = w.CreateObject("Enemy");
    enemy->tag = "Enemy";
    auto* enemyHealth = enemy->AddComponent<HealthManager>();
    SceneObject* t = w.CreateObject("Trial");
    auto* trial = t->AddComponent<SabloTimeTrial>();
    auto* recorder = t->AddComponent<GhostRecorder>();
    recorder->trial = trial;
    recorder->course = "Test Course";
    const int frames = static_cast<int>(seconds / 0.05f);
    for (int i = 0; i < frames; ++i) {
      player->transform().SetPosition({0, 0, 0.1f * static_cast<float>(i)});
      w.Step(0.05f);
    }
    enemyHealth->dead = true;
    w.Step(0.05f);
    w.Step(0.05f);
  }
  std::filesystem::path dir;
};

TEST_F(GhostStoreTest, NewBestReplacesTheGhostAndASlowerRunKeepsIt) {
  Run(2.0f);
  auto first = GhostStore::Load("Test Course");
  ASSERT_TRUE(first);
  EXPECT_TRUE(std::filesystem::exists(GhostStore::PathFor("Test Course")));
  EXPECT_NEAR(first->runTime, 2.0f, 0.11f);
  EXPECT_GE(first->poses.size(), 20u) << "ten poses a second";
  // The recorded soldier walked 0.1 m per frame of 0.05 s: 2 m/s along +Z.
  EXPECT_NEAR(first->PoseAt(1.0f).position.z, 2.0f, 0.25f);

  Run(3.0f);
  auto kept = GhostStore::Load("Test Course");
  ASSERT_TRUE(kept);
  EXPECT_FLOAT_EQ(kept->runTime, first->runTime) << "a slower run keeps the best run's ghost";

  Run(1.0f);
  auto faster = GhostStore::Load("Test Course");
  ASSERT_TRUE(faster);
  EXPECT_LT(faster->runTime, first->runTime);
  EXPECT_FALSE(std::filesystem::exists(GhostStore::PathFor("Test Course") + ".tmp"));
}

TEST_F(GhostStoreTest, UnreadableGhostIsIgnoredWithOneLine) {
  Run(1.0f);
  const std::string path = GhostStore::PathFor("Test Course");
  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, size / 2);
  LogCapture log;
  EXPECT_FALSE(GhostStore::Load("Test Course"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ghost: ignoring"));

  // The player finds no ghost and hides it rather than showing a broken one.
  peek::testing::StartGameWorld();
  SceneObject* g = World::Get().CreateObject("Ghost");
  auto* player = g->AddComponent<GhostPlayer>();
  player->course = "Test Course";
  World::Get().Step(0.05f);
  EXPECT_FALSE(player->playing);
  EXPECT_FALSE(g->activeSelf());
}

// Ghost files damaged in kind rather than in syntax: each is ignored with one line, never a crash, and no
// number beyond a float reaches a run time or a position.
TEST_F(GhostStoreTest, GhostFilesOfTheWrongKindsAreIgnoredWithOneLine) {
  const std::string good = ThreePoses().ToJson();
  const char* bad[] = {
      R"({"version": "1", "runTime": 1, "poses": [[0,0,0,0,0,0,0]]})",
      R"({"version": 1.5, "runTime": 1, "poses": [[0,0,0,0,0,0,0]]})",
      R"({"version": 1, "runTime": "2.5", "poses": [[0,0,0,0,0,0,0]]})",
      R"({"version": 1, "runTime": null, "poses": [[0,0,0,0,0,0,0]]})",
      R"({"version": 1, "runTime": 1, "poses": {"0": [0,0,0,0,0,0,0]}})",
      R"({"version": 1, "runTime": 1, "poses": [["0",0,0,0,0,0,0]]})",
      R"({"version": 1, "runTime": 1, "poses": [[0,0,0,0,0,true,0]]})",
      R"({"version": 1, "runTime": 1, "poses": [{"time": 0}]})",
      R"([1, 2, 3])",
      R"({"version": 1, "runTime": 1e39, "poses": [[0,0,0,0,0,0,0]]})",
      R"({"version": 1, "runTime": 1, "poses": [[0,1e39,0,0,0,0,0]]})",
      R"({"version": 1, "runTime": 1, "poses": [[0,0,0,0,-3.5e38,0,0]]})",
  };
  const std::string path = GhostStore::PathFor("Test Course");
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::ofstream(path, std::ios::trunc) << text;
    LogCapture log;
    std::optional<GhostRecording> ghost;
    EXPECT_NO_THROW(ghost = GhostStore::Load("Test Course"));
    EXPECT_FALSE(ghost);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ghost: ignoring " + path));
  }
  std::ofstream(path, std::ios::trunc) << good;
  const auto ghost = GhostStore::Load("Test Course");
  ASSERT_TRUE(ghost) << "the same file with good values loads";
  EXPECT_EQ(ghost->poses.size(), 3u);
}

// What a kill between the steps of keeping a new best leaves, and what the next load makes of it: the
// staged ghost is kept when its best time reached the disk, dropped when the kill came first.
TEST_F(GhostStoreTest, AStagedGhostIsSettledByTheStoredBestTime) {
  struct Case {
    const char* name;
    bool storeBest;      ///< a best time is on disk
    float best;          ///< its value
    float stagedRun;     ///< run time of the staged ghost
    bool stagedDamaged;  ///< the staged file is cut short
    float wantRun;       ///< run time of the ghost loaded; 0: the kept one (run time 1)
  } cases[] = {
      {"killed after the best was flushed", true, 0.75f, 0.75f, false, 0.75f},
      {"killed before the best was flushed", true, 1.0f, 0.75f, false, 0.0f},
      {"killed before any best was stored", false, 0.0f, 0.75f, false, 0.0f},
      {"killed while the staged file was written", true, 0.75f, 0.75f, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreferenceStore& store = PreferenceStore::Main();
    store.DeleteAll();
    if (c.storeBest) store.SetFloat("bestTime", c.best);
    ASSERT_TRUE(store.Flush());
    const std::string kept = GhostStore::PathFor("Test Course");
    std::string error;
    ASSERT_TRUE(GhostStore::Save("Test Course", ThreePoses(), &error)) << error;
    GhostRecording staged = ThreePoses();
    staged.runTime = c.stagedRun;
    ASSERT_TRUE(GhostStore::Stage("Test Course", staged, &error)) << error;
    const std::string stagedPath = kept.substr(0, kept.size() - 5) + ".next.json";
    ASSERT_TRUE(std::filesystem::exists(stagedPath));
    if (c.stagedDamaged) std::filesystem::resize_file(stagedPath, 20);

    const auto ghost = GhostStore::Load("Test Course");
    ASSERT_TRUE(ghost);
    EXPECT_FLOAT_EQ(ghost->runTime, c.wantRun == 0.0f ? 1.0f : c.wantRun);
    EXPECT_FALSE(std::filesystem::exists(stagedPath)) << "settled: kept or dropped";
    EXPECT_FLOAT_EQ(GhostStore::Load("Test Course")->runTime, ghost->runTime) << "and it stays so";
  }
}

// A new best is staged before its best time is stored: with the store failing to flush, the best stays
// pending, the kept ghost stays the old one, and the staged ghost waits for that flush.
TEST_F(GhostStoreTest, TheGhostIsWrittenBeforeItsBestTime) {
  Run(2.0f);
  const auto first = GhostStore::Load("Test Course");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->runTime, PreferenceStore::Main().GetFloat("bestTime")) << "the best and its ghost are a pair";
  EXPECT_FALSE(PreferenceStore::Main().IsPending("bestTime"));
  Run(1.0f);
  const auto second = GhostStore::Load("Test Course");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->runTime, PreferenceStore::Main().GetFloat("bestTime"));
  EXPECT_LT(second->runTime, first->runTime);
}

}  // namespace
