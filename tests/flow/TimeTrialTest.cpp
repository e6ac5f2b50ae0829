// The time trial: when the run ends, which stored times give way, the perfect-run rule, the enemies counted,
// pauses, and the time texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/SabloTimeTrial.h"
#include "flow/TimeText.h"
#include "health/HealthManager.h"
#include "health/PlayerHealth.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// Runs short time trials frame by frame and checks what they leave in the trial's fields, its
// labels and the preference store. Build creates the player, the enemies and the trial, Frames
// advances the world in quarter seconds, and a run ends on the frame after the last counted enemy
// is dead or inactive. The tests share the main store, opened in memory by SetUp. A best or
// perfect time must be stored before the trial's first frame, since the trial takes its earlier
// records from there when it starts.
constexpr float kTrialFrame = 0.25f;  // exact in binary, so run times are whole multiples

TEST(TrialTimeText, TwoDecimalsGroupedWithDots) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Rounding comes before grouping, so 999.999 becomes 1000.00 and then "1.000.00". The exact half
  // 0.125 rounds up to "0.13", where rounding to even would give "0.12".
  const Case cases[] = {{0.0f, "0.00"},        {12.345f, "12.35"},      {999.999f, "1.000.00"},
                        {1234.5f, "1.234.50"},  {1234.56f, "1.234.56"},  {0.125f, "0.13"},
                        {-3.5f, "-3.50"},       {1234567.0f, "1.234.567.00"}};
  for (const Case& c : cases) EXPECT_EQ(FormatTrialTime(c.seconds), c.text) << c.seconds;
}

class TimeTrialTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    ASSERT_TRUE(PreferenceStore::Main().Open(":memory:"));
    PreferenceStore::Main().DeleteAll();
  }
  void TearDown() override { PreferenceStore::Main().Close(); }

  // The course: a player at full health, `enemyCount` enemies tagged "Enemy" (plus `lateEnemies` inactive
  // ones), and the trial with its four labels. The trial starts on the next frame.
  void Build(int enemyCount, int lateEnemies = 0) {
    World& w = World::Get();
    SceneObject* player = w.CreateObject("Player");
    player->tag = "Player";
    health = player->AddComponent<PlayerHealth>();
    // Tests may call Build again after starting a new world, and the pointers of the previous
    // course must not be kept.
    enemies.clear();
    for (int i = 0; i < enemyCount + lateEnemies; ++i) {
      SceneObject* e = w.CreateObject("Enemy " + std::to_string(i));
      e->tag = "Enemy";
      enemies.push_back(e->AddComponent<HealthManager>());
      // Late enemies are inactive before the trial's first frame, which is when the enemies to
      // count are gathered.
      if (i >= enemyCount) e->SetActive(false);
    }
    SceneObject* t = w.CreateObject("Trial");
    trial = t->AddComponent<SabloTimeTrial>();
    // Pairs the address of a label field with an object name, so that assigning through it sets
    // the trial's own pointer.
    for (auto [field, name] : {std::pair{&trial->enemiesInfo, "Enemies"}, {&trial->currentInfo, "Current"},
                               {&trial->bestInfo, "Best"}, {&trial->perfectInfo, "Perfect"}}) {
      SceneObject* label = w.CreateObject(name);
      *field = label->AddComponent<Text>();
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(kTrialFrame);
  }
  void KillAll() {
    // Setting the flag does not end the run by itself; the trial notices on its next frame, so
    // callers follow this with Frames(1).
    for (HealthManager* h : enemies) h->dead = true;
  }
  PreferenceStore& Store() { return PreferenceStore::Main(); }

  PlayerHealth* health = nullptr;
  std::vector<HealthManager*> enemies;
  SabloTimeTrial* trial = nullptr;
};

TEST_F(TimeTrialTest, NoEnemiesEndsOnTheFirstFrameWithZeroThenTheNextRunReplacesIt) {
  Build(0);
  Frames(1);
  EXPECT_FALSE(trial->isTimerRunning);
  EXPECT_EQ(trial->totalTime, 0.0f);
  ASSERT_TRUE(Store().HasKey("bestTime"));
  EXPECT_EQ(Store().GetFloat("bestTime", -1.0f), 0.0f);
  EXPECT_EQ(trial->bestTimeLabel, "0.00");

  // The stored 0 means "none yet": a real run replaces it.
  TearDown();
  // The store was closed by TearDown, so it is opened again and the 0 is written by hand, before
  // Build, for the new trial to find.
  Store().Open(":memory:");
  Store().SetFloat("bestTime", 0.0f);
  peek::testing::StartGameWorld();
  Build(1);
  Frames(5);
  KillAll();
  Frames(1);
  EXPECT_GT(trial->bestTime, 0.0f);
  EXPECT_EQ(Store().GetFloat("bestTime"), trial->totalTime);
}

TEST_F(TimeTrialTest, StoredBestGivesWayOnlyToAFasterRunAndNeverWhenNegative) {
  struct Case {
    const char* what;
    bool stored;
    float best;
    bool replaced;
  };
  // The run takes ten frames, at most 2.5 s, which places it between the faster best of 0.5 and
  // the slower one of 100. A stored 0 is replaced although it is smaller than the run time,
  // because it stands for no record; a stored -1 stays.
  const Case cases[] = {{"nothing stored", false, 0.0f, true},   {"stored 0", true, 0.0f, true},
                        {"negative best", true, -1.0f, false},  {"faster best", true, 0.5f, false},
                        {"slower best", true, 100.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called by hand for this case, with TearDown at the end of the loop, so that a record set by
    // one case is not the stored best of the next.
    SetUp();
    if (c.stored) Store().SetFloat("bestTime", c.best);
    Build(1);
    Frames(1);
    const std::string storedLabel = trial->bestTimeLabel;
    // A missing key shows as "-", while a stored 0 shows as "0.00", so the label depends on
    // whether the key exists and not on the value.
    EXPECT_EQ(storedLabel, c.stored ? FormatTrialTime(c.best) : "-");
    Frames(8);
    KillAll();
    Frames(1);
    EXPECT_FALSE(trial->isTimerRunning);
    if (c.replaced) {
      EXPECT_EQ(trial->bestTime, trial->totalTime);
      EXPECT_EQ(Store().GetFloat("bestTime"), trial->totalTime);
      EXPECT_EQ(trial->bestTimeLabel, FormatTrialTime(trial->totalTime));
      EXPECT_EQ(trial->currentTimeLabel, trial->bestTimeLabel);
    } else {
      EXPECT_EQ(trial->bestTime, c.best);
      EXPECT_EQ(trial->bestTimeLabel, storedLabel);
      // The current label keeps the running time of the last frame.
      EXPECT_EQ(trial->currentTimeLabel, FormatTrialTime(trial->totalTime));
      if (c.stored) { EXPECT_EQ(Store().GetFloat("bestTime"), c.best); }
    }
    TearDown();
  }
}

TEST_F(TimeTrialTest, HealthLostAndRestoredExcludesThePerfectTime) {
  Build(1);
  Frames(2);
  // The loss lasts for one frame and is healed well before the run ends. A check of the health at
  // the end alone would miss it, so the trial has to watch during the run.
  health->health = health->totalHealth - 10.0f;
  Frames(1);
  health->health = health->totalHealth;
  Frames(2);
  KillAll();
  Frames(1);
  EXPECT_FALSE(trial->isValidPerfectTime);
  EXPECT_FALSE(Store().HasKey("perfectTime"));
  EXPECT_EQ(trial->perfectTimeLabel, "-");
  EXPECT_TRUE(Store().HasKey("bestTime"));
}

TEST_F(TimeTrialTest, UnhurtRunSetsThePerfectTimeAndKeepsItOnDisk) {
  Build(2);
  Frames(3);
  enemies[0]->dead = true;
  Frames(2);
  EXPECT_EQ(trial->enemies, 1);
  EXPECT_TRUE(trial->isTimerRunning);
  enemies[1]->owner().SetActive(false);  // an inactive enemy no longer counts either
  Frames(1);
  EXPECT_FALSE(trial->isTimerRunning);
  EXPECT_EQ(trial->perfectTime, trial->totalTime);
  EXPECT_EQ(Store().GetFloat("perfectTime"), trial->totalTime);
  // The record is flushed as the run ends, without the test closing or flushing the store.
  EXPECT_EQ(Store().PendingChanges(), 0u) << "a record reaches the store file when the run ends";
}

TEST_F(TimeTrialTest, EnemiesActivatedLaterAreNotCounted) {
  Build(1, /*lateEnemies=*/1);
  Frames(1);
  // This enemy is alive and active from here on, yet the run ends without it, because the set of
  // counted enemies is fixed when the trial starts.
  enemies[1]->owner().SetActive(true);
  Frames(2);
  EXPECT_EQ(trial->enemies, 1);
  enemies[0]->dead = true;
  Frames(1);
  EXPECT_EQ(trial->enemies, 0);
  EXPECT_FALSE(trial->isTimerRunning);
}

TEST_F(TimeTrialTest, PausedFramesAddNothingToTheRun) {
  Build(1);
  Frames(4);
  World::Get().clock().timeScale = 0.0f;
  Frames(40);
  World::Get().clock().timeScale = 1.0f;
  Frames(4);
  KillAll();
  Frames(1);
  // Nine frames run unpaused, 2.25 s in all. The bounds of 1.75 s and 2.5 s leave room for whether
  // the first and last frames count, while the 40 paused frames would add 10 s if they did.
  EXPECT_LE(trial->totalTime, 10 * kTrialFrame);
  EXPECT_GE(trial->totalTime, 7 * kTrialFrame);
}

TEST_F(TimeTrialTest, LabelsShowTheCountAndTheThreeTimes) {
  // Stored before Build so that the trial finds it at its start; the best time is left out, which
  // makes its label "-".
  Store().SetFloat("perfectTime", 1234.5f);
  Build(3);
  Frames(5);
  EXPECT_EQ(trial->enemiesInfo->text, "Enemies left: 3");
  EXPECT_EQ(trial->currentInfo->text, trial->currentTimeLabel);
  EXPECT_EQ(trial->bestInfo->text, "-");
  EXPECT_EQ(trial->perfectInfo->text, "1.234.50");
}

}  // namespace
