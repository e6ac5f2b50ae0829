// Level start, kill counting, the cleared/won branches and the panel buttons.
#include "flow/GamePlayManager.h"

#include <cstdio>

#include "combat/AimBehaviour.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "controls/DemoSceneManagement.h"
#include "progress/GameConstant.h"
#include "flow/SceneFadeInOut.h"
#include "flow/StartCountdown.h"
#include "movement/PointToPointCover.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "shop/LevelReward.h"

using namespace peek;

// Drives a level from its briefing to its end. OnStart picks the level, places the player and
// shows the objective; OkObjectiveBtn starts the movement; CheckEnemyKill then counts kills
// against the current point's quota and schedules either the move to the next point or the
// completion panel. The panel buttons store progress and change scenes through SceneFadeInOut.
// Kill counting depends on lm and pointToPointCover, which OnStart fills in.
peek::LiveInstance<GamePlayManager> GamePlayManager::instance;

// Invoke names Objective, DisableShoot, MoveTonextPoint and LevelCompleteCall by these same
// strings, so a rename has to change both places.
void GamePlayManager::Describe(TypeBuilder<GamePlayManager>& t) {
  t.Field("istest", &GamePlayManager::istest)
      .Field("level_no", &GamePlayManager::level_no)
      .Field("mode_no", &GamePlayManager::mode_no)
      .Field("lm", &GamePlayManager::lm)
      .Field("modes", &GamePlayManager::modes)
      .Field("objective_popup", &GamePlayManager::objective_popup)
      .Field("objective_txt", &GamePlayManager::objective_txt)
      .Field("playerobj", &GamePlayManager::playerobj)
      .Field("orbitCam", &GamePlayManager::orbitCam)
      .Field("start_count_downtime", &GamePlayManager::start_count_downtime)
      .Field("pointToPointCover", &GamePlayManager::pointToPointCover)
      .Field("pausepanel", &GamePlayManager::pausepanel)
      .Field("complete_panel", &GamePlayManager::complete_panel)
      .Field("fail_panel", &GamePlayManager::fail_panel)
      .Field("loading_panel", &GamePlayManager::loading_panel)
      .Field("kill_count", &GamePlayManager::kill_count)
      .Field("healthhud", &GamePlayManager::healthhud)
      .Field("pausebtn", &GamePlayManager::pausebtn)
      .Field("changeweapon_btn", &GamePlayManager::changeweapon_btn)
      .Field("weaponhud", &GamePlayManager::weaponhud)
      .Method("CheckEnemyKill", &GamePlayManager::CheckEnemyKill)
      .Method("OkObjectiveBtn", &GamePlayManager::OkObjectiveBtn)
      .Method("Objective", &GamePlayManager::Objective)
      .Method("InvokeDisableShoot", &GamePlayManager::InvokeDisableShoot)
      .Method("InvokeMoveToNextPoint", &GamePlayManager::InvokeMoveToNextPoint)
      .Method("DisableShoot", &GamePlayManager::DisableShoot)
      .Method("MoveTonextPoint", &GamePlayManager::MoveTonextPoint)
      .Method("LevelCompleteCall", &GamePlayManager::LevelCompleteCall)
      .Method("NextBtnClick", &GamePlayManager::NextBtnClick)
      .Method("PauseBtnClick", &GamePlayManager::PauseBtnClick)
      .Method("ResumeBtnClick", &GamePlayManager::ResumeBtnClick)
      .Method("MainMenuBtnClick", &GamePlayManager::MainMenuBtnClick)
      .Method("ReplayBtnClick", &GamePlayManager::ReplayBtnClick);
}

void GamePlayManager::OnCreate() {
  instance = this;
  Level::current = this;
}

void GamePlayManager::OnDestroy() {
  // Cleared only while it still points here: if another manager has registered itself before this
  // one is destroyed, the newer entry must survive.
  if (instance == this) instance = nullptr;
  if (Level::current == this) Level::current = nullptr;
}

bool GamePlayManager::ObjectiveShown() const {
  const SceneObject* popup = objective_popup.Get();
  return popup && popup->activeInHierarchy();
}

void GamePlayManager::ShowFailPanel() {
  if (SceneObject* panel = fail_panel.Get()) panel->SetActive(true);
}

void GamePlayManager::SetCanShoot(bool on) {
  if (ThirdPersonOrbitCam* cam = orbitCam.Get()) cam->canshoot = on;
}

namespace {
void SetActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.Get()) obj->SetActive(on);
}
}  // namespace

// A stored selection outside the scene's modes or levels (an edited or foreign preference file) falls back
// to the first mode or level with one error line, instead of indexing past the lists.
SceneObject* GamePlayManager::ChooseLevel() {
  // The mode is settled before the level, because the number of valid levels is the child count of
  // the chosen mode. An empty reference in the list counts as a missing mode.
  if (mode_no < 0 || mode_no >= static_cast<int>(modes.size()) || !modes[static_cast<std::size_t>(mode_no)]) {
    Log::Error("level start: no game mode " + std::to_string(mode_no) + " in this scene (" +
               std::to_string(modes.size()) + " modes); playing mode 0");
    // The fallback is written back to the field, so OnStart's log line and NextBtnClick index the
    // mode that is really being played.
    mode_no = 0;
    if (modes.empty() || !modes[0]) return nullptr;
  }
  Transform& mode = modes[static_cast<std::size_t>(mode_no)]->transform();
  // Levels are the mode object's direct children in order: with 5 children, 0 to 4 are accepted
  // and 5 falls back to 0.
  if (level_no < 0 || level_no >= mode.childCount()) {
    Log::Error("level start: no level " + std::to_string(level_no) + " in mode " + std::to_string(mode_no) + " (" +
               std::to_string(mode.childCount()) + " levels); playing level 0");
    level_no = 0;
    if (mode.childCount() == 0) return nullptr;
  }
  return &mode.GetChild(level_no)->owner();
}

void GamePlayManager::OnSceneLoaded() {
  std::size_t longest = 0;
  peek::World::Get().ForEachComponent<LevelManager>(
      [&longest](LevelManager& l) { longest = std::max(longest, l.objective.size()); }, true);
  // Room is made for the longest text of them all because the level is not chosen until OnStart,
  // which can then assign its objective without growing the string.
  if (peek::Text* text = objective_txt.Get()) text->text.reserve(longest);
}

void GamePlayManager::OnStart() {
  // PauseBtnClick sets the scale to 0 and ReplayBtnClick does not itself put it back, so a level
  // replayed from the pause panel relies on this line to run.
  Time::SetTimeScale(1.0f);
  if (!istest) {
    level_no = GameConstant::GetLevelSelection();
    mode_no = GameConstant::GetModeSelection();
  }
  SceneObject* level = ChooseLevel();
  if (!level) {
    Log::Error("level start: the scene has no level to play");
    return;
  }
  level->SetActive(true);
  lm = level->GetComponent<LevelManager>();
  if (!lm) {
    Log::Error("level start: level \"" + level->name + "\" has no LevelManager");
    return;
  }
  // The player is moved while setting up and activated last, so that it becomes active already
  // standing at the level's start. A level without player_pos leaves it where the scene put it.
  if (SceneObject* player = playerobj.Get()) {
    if (SceneObject* start = lm->player_pos.Get()) {
      player->transform().SetPosition(start->transform().position());
      player->transform().SetRotation(start->transform().rotation());
    }
    player->SetActive(true);
  }
  if (StartCountdown* countdown = start_count_downtime.Get()) countdown->SetEnabled(true);
  SetActive(objective_popup, true);
  if (Text* text = objective_txt.Get()) text->text = lm->objective;
  // Stays empty when there is no player or it lacks the component; OkObjectiveBtn then starts no
  // movement and CheckEnemyKill refuses to count.
  pointToPointCover = playerobj ? playerobj->GetComponent<PointToPointCover>() : nullptr;
  Log::Info("child count " + std::to_string(modes[static_cast<std::size_t>(mode_no)]->transform().childCount()));
  Invoke("Objective", 2.0f);
  // The play controls stay hidden until OkObjectiveBtn brings them back. The weapon display is
  // faded through its alpha, so its object stays active, while the others are switched off.
  if (CanvasGroup* group = weaponhud.Get()) group->SetAlpha(0.0f);
  SetActive(healthhud, false);
  SetActive(pausebtn, false);
  SetActive(changeweapon_btn, false);
}

void GamePlayManager::OkObjectiveBtn() {
  if (Text* text = objective_txt.Get()) text->owner().SetActive(false);
  SetActive(objective_popup, false);
  // The string is emptied as well as hidden: if the button is pressed before the two-second
  // Objective call fires, that call turns the text object on again, and it then has nothing to
  // show.
  if (Text* text = objective_txt.Get()) text->text = "";
  if (PointToPointCover* p = pointToPointCover.Get()) p->StartMovement();
  if (CanvasGroup* group = weaponhud.Get()) group->SetAlpha(1.0f);
  SetActive(healthhud, true);
  SetActive(pausebtn, true);
  SetActive(changeweapon_btn, true);
}

void GamePlayManager::Objective() {
  if (Text* text = objective_txt.Get()) text->owner().SetActive(true);
}

void GamePlayManager::ToggleAimOff() {
  if (SceneObject* player = playerobj.Get())
    if (AimBehaviour* aim = player->GetComponent<AimBehaviour>()) aim->CallToggleAimOff();
}

// Counts one kill and, once the point's quota is met, either wins or moves on. With quotas {2, 3},
// the second kill at point 0 resets the count and schedules the move; the third kill at point 1,
// the last entry, schedules the completion panel.
void GamePlayManager::CheckEnemyKill() {
  if (!lm || !pointToPointCover) {
    Log::Error("CheckEnemyKill: no level is running");
    return;
  }
  const int i = pointToPointCover->currentPointIndex;
  const auto& quotas = lm->enemies_arr_count;
  ++kill_count;
  // A point without a quota entry counts as quota 0: its first kill clears it.
  const int quota = i >= 0 && i < static_cast<int>(quotas.size()) ? quotas[static_cast<std::size_t>(i)] : 0;
  if (kill_count < quota) return;
  // The size is cast before 1 is subtracted, so an empty quota list gives -1 instead of a wrapped
  // unsigned value, and the first kill wins the level.
  if (i >= static_cast<int>(quotas.size()) - 1) {
    Log::Info("win");
    InvokeDisableShoot();
    Invoke("LevelCompleteCall", 3.0f);
    ToggleAimOff();
    return;
  }
  // Quotas are per point, not running totals, so the count starts again for the next one.
  kill_count = 0;
  InvokeDisableShoot();
  InvokeMoveToNextPoint();
  ToggleAimOff();
  // Shooting is barred at once, while DisableShoot lets go of the fire button a second later.
  // Nothing in this method allows it again; SetCanShoot is the way for other code to do so.
  if (ThirdPersonOrbitCam* cam = orbitCam.Get()) cam->canshoot = false;
}

void GamePlayManager::InvokeDisableShoot() { Invoke("DisableShoot", 1.0f); }
void GamePlayManager::InvokeMoveToNextPoint() { Invoke("MoveTonextPoint", 3.0f); }

// Acts as if the player had lifted the fire button: the weapon gets its release call and the held
// flag is dropped, so a press held through the last kill does not carry on.
void GamePlayManager::DisableShoot() {
  DemoSceneManagement* controls = DemoSceneManagement::instance;
  if (!controls) return;
  if (ShootBehaviour* shoot = controls->shootBehaviour.Get()) shoot->PressUpShootBtnClick();
  controls->isHoldingShoot = false;
}

void GamePlayManager::MoveTonextPoint() {
  if (PointToPointCover* p = pointToPointCover.Get()) p->MoveToNextPointManual();
}

void GamePlayManager::LevelCompleteCall() {
  SetActive(complete_panel, true);
  // A cleared level pays coins and gold for the shop (shown on the panel).
  if (peek::SceneObject* panel = complete_panel.Get())
    if (auto* reward = panel->GetComponent<LevelReward>()) reward->PayOut();
  AdsManager::Get().ShowInterstitial();
}

void GamePlayManager::NextBtnClick() {
  // The scene is already fading out to the next level: a second press must not advance the progress again.
  if (SceneFadeInOut::IsChangingScene()) return;
  const int u = GameConstant::GetLevelUnlock();
  int n = 0;
  if (mode_no >= 0 && mode_no < static_cast<int>(modes.size()) && modes[static_cast<std::size_t>(mode_no)])
    n = modes[static_cast<std::size_t>(mode_no)]->transform().childCount();
  // Levels count from 0, so n - 1 is the last. With 5 levels, u = 3 stores 4 and loads the
  // gameplay scene again; u = 4 resets both values to 0 and returns to the menu. An invalid mode
  // leaves n at 0 and takes the reset branch too.
  if (u < n - 1) {
    char line[96];  // formatted on the stack: the button is pressed in a frame of play
    std::snprintf(line, sizeof line, "unlock level %d level child count %d", u, n);
    Log::Info(line);
    GameConstant::SetLevelUnlock(u + 1);
    GameConstant::SetLevelSelection(u + 1);
    FlushProgress();
    SceneFadeInOut::ChangeScene("Sablo 1");
  } else {
    GameConstant::SetLevelUnlock(0);
    GameConstant::SetLevelSelection(0);
    FlushProgress();
    SceneFadeInOut::ChangeScene("menu");
  }
}

// The level setters only change the store's memory; a game killed before quitting (a phone does that)
// would lose every level of the session. One flush after both writes keeps them together on disk.
void GamePlayManager::FlushProgress() {
  PreferenceStore::Main().FlushOrReport("level progress");
}

void GamePlayManager::PauseBtnClick() {
  Time::SetTimeScale(0.0f);
  SetActive(pausepanel, true);
}

void GamePlayManager::ResumeBtnClick() {
  Time::SetTimeScale(1.0f);
  SetActive(pausepanel, false);
}

void GamePlayManager::MainMenuBtnClick() { SceneFadeInOut::ChangeScene("menu"); }
void GamePlayManager::ReplayBtnClick() {
  if (SceneFadeInOut::IsChangingScene()) return;  // a second press would start the fade again
  SceneFadeInOut::ChangeScene("Sablo 1");
}
