// The level flow: level start order, kill quotas, the cleared and won branches, pause, and the next-level step.
#include <gtest/gtest.h>

#include "progress/GameConstant.h"
#include "flow/GamePlayManager.h"
#include "flow/SceneFadeInOut.h"
#include "flow/StartCountdown.h"
#include "game_types.h"
#include "movement/PointToPointCover.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/StoreWorld.h"

using namespace peek;

namespace {

// Drives a GamePlayManager through a small hand-built world of one mode with three levels of three
// cover points each, and checks what it does to the objects around it. The fixture wires
// everything while the controller is inactive, so each test can change stored preferences or
// manager fields first and then call Start(), which activates the controller and runs one frame.
// After that, tests report kills or press buttons by calling the manager directly and advance time
// in fixed frames, which is what lets scheduled calls come due. Scene loads are only recorded by
// name.
constexpr float kFrame = 0.05f;

class LevelFlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(peek::testing::StartStoreWorld());
    World& w = World::Get();
    w.SetBuildList({"menu", "Sablo 1"});
    // Stands in for real scene content: each load appends its name to loads and creates a single
    // marker object, so a test can compare the exact sequence of requested scenes.
    w.SetSceneBuilder([this](const std::string& name, ObjectBatch& batch, nlohmann::json&, std::string*) {
      loads.push_back(name);
      batch.Create("loaded " + name);
      return true;
    });
    controller = w.CreateObject("GameController");
    controller->SetActive(false);  // wired first, started by the first frame
    gpm = controller->AddComponent<GamePlayManager>();
    SceneObject* mode = w.CreateObject("Mode 0");
    for (int l = 0; l < 3; ++l) {
      SceneObject* level = w.CreateObject("Level " + std::to_string(l), mode);
      // Levels begin inactive, so a level found active after the start was switched on by the flow
      // and not by this setup.
      level->SetActive(false);
      auto* lm = level->AddComponent<LevelManager>();
      SceneObject* start = w.CreateObject("Start", level);
      // The x coordinate equals the level index, so the player's x after the start tells which
      // level's start point was used: 1.0 means level 1.
      start->transform().SetPosition({float(l), 0, 5});
      lm->player_pos = start;
      for (int p = 0; p < 3; ++p) {
        lm->player_cover_pos.emplace_back(w.CreateObject("Point simple " + std::to_string(p), level));
        lm->player_covers.emplace_back(w.CreateObject("Cover " + std::to_string(p), level));
        SceneObject* group = w.CreateObject("Enemies " + std::to_string(p), level);
        group->SetActive(false);
        lm->enemies.emplace_back(group);
      }
      // Kills needed at each cover point, by index: two at point 0, then one each at points 1 and
      // 2.
      lm->enemies_arr_count = {2, 1, 1};
      lm->objective = "Clear level " + std::to_string(l);
    }
    gpm->modes = {Ref<SceneObject>(mode)};
    player = w.CreateObject("Player");
    player->SetActive(false);
    cover = player->AddComponent<PointToPointCover>();
    cover->SetEnabled(false);  // the traversal itself is tested on its own
    gpm->playerobj = player;
    popup = w.CreateObject("Objective");
    popup->SetActive(false);
    SceneObject* textObj = w.CreateObject("ObjectiveText", popup);
    textObj->SetActive(false);
    objectiveText = textObj->AddComponent<Text>();
    gpm->objective_popup = popup;
    gpm->objective_txt = objectiveText;
    SceneObject* countdownObj = w.CreateObject("Countdown");
    countdown = countdownObj->AddComponent<StartCountdown>();
    // Starts disabled so that a test can see the level start enable it.
    countdown->SetEnabled(false);
    gpm->start_count_downtime = countdown;
    hud = w.CreateObject("HealthHUD");
    gpm->healthhud = hud;
    pause = w.CreateObject("PausePanel");
    pause->SetActive(false);
    gpm->pausepanel = pause;
    complete = w.CreateObject("CompletePanel");
    complete->SetActive(false);
    gpm->complete_panel = complete;
    weaponhud = w.CreateObject("WeaponHUD")->AddComponent<CanvasGroup>();
    gpm->weaponhud = weaponhud;
  }
  void TearDown() override { PreferenceStore::Main().Close(); }

  // Call this after setting preferences and manager fields, because the level is chosen during
  // this first active frame.
  void Start() {
    controller->SetActive(true);
    Run(1);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) World::Get().Step(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number is not cut
  // down by the cast: 2.0 s gives 40 frames and 3.05 s gives 61.
  void RunSeconds(float s) { Run(static_cast<int>(s / kFrame + 0.5f)); }
  // Reads the counter without creating a manager; when there is none yet, the count is zero. Tests
  // compare it before and after an action.
  int Interstitials() { return AdsManager::Current() ? AdsManager::Current()->interstitialRequests : 0; }

  GamePlayManager* gpm = nullptr;
  SceneObject *controller = nullptr, *player = nullptr, *popup = nullptr, *hud = nullptr, *pause = nullptr,
              *complete = nullptr;
  PointToPointCover* cover = nullptr;
  Text* objectiveText = nullptr;
  StartCountdown* countdown = nullptr;
  CanvasGroup* weaponhud = nullptr;
  std::vector<std::string> loads;
};

TEST_F(LevelFlowTest, LevelStartActivatesTheStoredLevelAndHoldsBackTheHud) {
  GameConstant::SetLevelSelection(1);
  LogCapture log;
  Start();
  EXPECT_EQ(World::Get().clock().timeScale, 1.0f);
  EXPECT_EQ(gpm->level_no, 1);
  ASSERT_TRUE(gpm->lm);
  EXPECT_EQ(gpm->lm->owner().name, "Level 1");
  EXPECT_TRUE(gpm->lm->owner().activeSelf());
  // Level 0 is the one a default selection would give, so it must still be inactive when level 1
  // is stored.
  EXPECT_FALSE(World::Get().FindIncludingInactive("Mode 0/Level 0")->activeSelf());
  EXPECT_TRUE(player->activeSelf());
  EXPECT_FLOAT_EQ(player->transform().position().x, 1.0f);
  EXPECT_TRUE(countdown->enabled());
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(objectiveText->text, "Clear level 1");
  EXPECT_EQ(gpm->pointToPointCover.Get(), cover);
  EXPECT_TRUE(log.Contains("child count 3"));
  // The weapon HUD is hidden by its alpha and the health HUD by deactivation, so the two need
  // different checks. Both stay hidden until the objective is confirmed.
  EXPECT_FLOAT_EQ(weaponhud->alpha(), 0.0f);
  EXPECT_FALSE(hud->activeSelf());
  // The objective text appears 2 seconds after the start.
  EXPECT_FALSE(objectiveText->owner().activeSelf());
  RunSeconds(2.0f);
  EXPECT_TRUE(objectiveText->owner().activeSelf());
}

TEST_F(LevelFlowTest, TestModePlaysTheAuthoredLevel) {
  GameConstant::SetLevelSelection(1);
  gpm->istest = true;
  // The stored selection is 1 and the authored one is 2, so the level that starts shows which
  // source was used.
  gpm->level_no = 2;
  Start();
  EXPECT_EQ(gpm->lm->owner().name, "Level 2");
}

TEST_F(LevelFlowTest, StoredLevelBeyondTheModeFallsBackToTheFirstLevel) {
  // Mode 0 has levels 0 to 2, so 7 is out of range: the flow logs an error and still starts a
  // playable level.
  GameConstant::SetLevelSelection(7);
  LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no level 7 in mode 0"));
  ASSERT_TRUE(gpm->lm);
  EXPECT_EQ(gpm->lm->owner().name, "Level 0");
}

TEST_F(LevelFlowTest, QuotaArithmeticAndTheClearedBranch) {
  Start();
  gpm->CheckEnemyKill();  // point 0 needs 2
  EXPECT_EQ(gpm->kill_count, 1);
  EXPECT_FALSE(gpm->IsInvoking("DisableShoot"));
  gpm->CheckEnemyKill();
  // The second kill meets the quota of 2, so the count returns to zero and the move is scheduled.
  // No frame runs in this test after the start, so the scheduled calls stay pending and can be
  // queried.
  EXPECT_EQ(gpm->kill_count, 0);
  EXPECT_TRUE(gpm->IsInvoking("DisableShoot"));
  EXPECT_TRUE(gpm->IsInvoking("MoveTonextPoint"));
  // A kill between the clear and its move counts again for the same point.
  gpm->lm->enemies_arr_count[0] = 1;
  // The cover index has not moved, so point 0's quota, now 1, applies again. This single kill
  // takes the count from 0 to 1 and straight back to 0.
  gpm->CheckEnemyKill();
  EXPECT_EQ(gpm->kill_count, 0);
}

TEST_F(LevelFlowTest, QuotaOfZeroIsReachedByTheFirstKill) {
  Start();
  // With a quota of 0 the count is already 1 when compared, so this passes only if reaching the
  // quota means at least, not exactly equal.
  gpm->lm->enemies_arr_count[0] = 0;
  gpm->CheckEnemyKill();
  EXPECT_EQ(gpm->kill_count, 0);
  EXPECT_TRUE(gpm->IsInvoking("MoveTonextPoint"));
}

TEST_F(LevelFlowTest, WonBranchRepeatsForEveryLaterKill) {
  Start();
  // Index 2 is the last of the three points, so the next kill that meets its quota wins the level
  // rather than scheduling a move.
  cover->currentPointIndex = 2;
  LogCapture log;
  gpm->CheckEnemyKill();
  gpm->CheckEnemyKill();  // a follow-up enemy after the last point
  EXPECT_EQ(log.Count("win"), 2);
  // Unlike the cleared branch, the won branch leaves the count alone, so it keeps growing and
  // every further kill passes the quota of 1 again.
  EXPECT_EQ(gpm->kill_count, 2);
  EXPECT_FALSE(gpm->IsInvoking("MoveTonextPoint"));
  int before = Interstitials();
  // Runs 61 frames, one past the three-second delay. Both wins scheduled a completion, so two
  // interstitials are requested.
  RunSeconds(3.05f);
  EXPECT_TRUE(complete->activeSelf());
  EXPECT_EQ(Interstitials(), before + 2);
}

TEST_F(LevelFlowTest, PauseHoldsTheScheduledCompletion) {
  Start();
  cover->currentPointIndex = 2;
  gpm->CheckEnemyKill();
  RunSeconds(1.0f);
  gpm->PauseBtnClick();
  EXPECT_EQ(World::Get().clock().timeScale, 0.0f);
  EXPECT_TRUE(pause->activeSelf());
  // These 200 frames run with a time scale of zero, so the scheduled completion must make no
  // progress however long the pause lasts.
  RunSeconds(10.0f);
  EXPECT_FALSE(complete->activeSelf());
  gpm->ResumeBtnClick();
  EXPECT_FALSE(pause->activeSelf());
  // One second passed before the pause, so this brings the scaled time to about 2.9 s, just short
  // of the three-second delay. The 0.2 s that follows takes it to 3.1 s.
  RunSeconds(1.9f);
  EXPECT_FALSE(complete->activeSelf());
  RunSeconds(0.2f);
  EXPECT_TRUE(complete->activeSelf());
}

TEST_F(LevelFlowTest, NextLevelAdvancesThenResetsAtTheLastLevel) {
  Start();
  // The manager and its modes survive the reloads this test asks for.
  World::Get().KeepAcrossLoads(controller);
  World::Get().KeepAcrossLoads(gpm->modes[0].Get());
  LogCapture log;
  gpm->NextBtnClick();
  EXPECT_TRUE(log.Contains("unlock level 0 level child count 3"));
  EXPECT_EQ(GameConstant::GetLevelUnlock(), 1);
  EXPECT_EQ(GameConstant::GetLevelSelection(), 1);
  Run(1);
  EXPECT_EQ(loads, (std::vector<std::string>{"Sablo 1"}));

  // The next-level step reads the stored unlock value, whatever level was played.
  PreferenceStore::Main().SetInt("0UnLockLevel", 2);
  gpm->NextBtnClick();
  EXPECT_EQ(GameConstant::GetLevelUnlock(), 0);
  EXPECT_EQ(GameConstant::GetLevelSelection(), 0);
  Run(1);
  EXPECT_EQ(loads.back(), "menu");
}

TEST_F(LevelFlowTest, NextPressedAgainWhileTheSceneFadesOutAdvancesOnce) {
  // With a fader in the world the scene change takes several frames, leaving a window in which the
  // button can be pressed again.
  SceneObject* fadeObj = World::Get().CreateObject("Fade");
  fadeObj->AddComponent<Image>()->color = Color{0, 0, 0, 0};
  fadeObj->AddComponent<SceneFadeInOut>();
  Start();
  gpm->NextBtnClick();
  ASSERT_TRUE(SceneFadeInOut::IsChangingScene());
  // Five frames cover 0.25 s of the fade. If each press counted, the unlock value would move past
  // 1 or wrap to 0.
  for (int i = 0; i < 5; ++i) {
    Run(1);
    gpm->NextBtnClick();
  }
  EXPECT_EQ(GameConstant::GetLevelUnlock(), 1);
  EXPECT_EQ(GameConstant::GetLevelSelection(), 1);
  EXPECT_TRUE(loads.empty()) << "the load waits for the fade";
}

TEST_F(LevelFlowTest, NextLevelInTestModeUsesTheStoredModeForTheUnlockKey) {
  GameConstant::SetModeSelection(1);
  gpm->istest = true;
  // The stored mode is 1 and the manager's own is 0, so the prefix of the written key shows which
  // of them was used.
  gpm->mode_no = 0;
  Start();
  gpm->NextBtnClick();
  EXPECT_EQ(PreferenceStore::Main().GetInt("1UnLockLevel", -1), 1);
  EXPECT_FALSE(PreferenceStore::Main().HasKey("0UnLockLevel"));
}

TEST_F(LevelFlowTest, ObjectiveConfirmationStartsTheRunAndShowsTheHud) {
  Start();
  gpm->OkObjectiveBtn();
  EXPECT_FALSE(popup->activeSelf());
  // The text is emptied as well as its popup hidden, because the scheduled reveal is not cancelled
  // and will still activate the text object.
  EXPECT_EQ(objectiveText->text, "");
  EXPECT_FLOAT_EQ(weaponhud->alpha(), 1.0f);
  EXPECT_TRUE(hud->activeSelf());
  // Confirming within 2 seconds still lets the scheduled objective show the (now empty) text.
  RunSeconds(2.0f);
  EXPECT_TRUE(objectiveText->owner().activeSelf());
}

// A world torn down without destroy hooks (tests, shutdown) must not leave the static slots pointing at freed
// managers: a later scene's scheduled "DisableShoot" or an enemy's kill report would reach through them.
TEST_F(LevelFlowTest, SingletonSlotsReadAsNoneOnceTheirWorldIsGone) {
  Start();
  // Makes sure an ads manager exists, so both slots are filled before the world goes and the later
  // null checks mean something.
  AdsManager::Get();
  ASSERT_EQ(GamePlayManager::instance, gpm);
  ASSERT_NE(AdsManager::Instance, nullptr);
  World::Reset();
  EXPECT_EQ(GamePlayManager::instance, nullptr);
  EXPECT_EQ(AdsManager::Instance, nullptr);
}

}  // namespace
