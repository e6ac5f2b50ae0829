// The level manager of the gameplay scene: picks the level from the stored selection, starts it, counts
// kills at the current cover point, moves the player on or completes the level, and runs the panel buttons.
#pragma once

#include <string>
#include <vector>

#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/core/LiveInstance.h"
#include "platform/core/TypeRegistry.h"

namespace peek {
class Text;
class CanvasGroup;
}  // namespace peek
class ThirdPersonOrbitCam;
class StartCountdown;
class PointToPointCover;

class GamePlayManager : public Level {
public:
  static peek::LiveInstance<GamePlayManager> instance;

  bool istest = false;  ///< play mode_no / level_no as authored instead of the stored selection
  int level_no = 0;
  int mode_no = 0;
  peek::Ref<LevelManager> lm;
  std::vector<peek::Ref<peek::SceneObject>> modes;
  peek::Ref<peek::SceneObject> objective_popup;
  peek::Ref<peek::Text> objective_txt;
  peek::Ref<peek::SceneObject> playerobj;
  peek::Ref<ThirdPersonOrbitCam> orbitCam;
  peek::Ref<StartCountdown> start_count_downtime;
  peek::Ref<PointToPointCover> pointToPointCover;
  peek::Ref<peek::SceneObject> pausepanel;
  peek::Ref<peek::SceneObject> complete_panel;
  peek::Ref<peek::SceneObject> fail_panel;
  peek::Ref<peek::SceneObject> loading_panel;
  int kill_count = 0;
  peek::Ref<peek::SceneObject> healthhud;
  peek::Ref<peek::SceneObject> pausebtn;
  peek::Ref<peek::SceneObject> changeweapon_btn;
  peek::Ref<peek::CanvasGroup> weaponhud;

  void OnCreate() override;
  void OnStart() override;
  // The objective text gets room for the longest objective of the scene's levels.
  void OnSceneLoaded() override;
  void OnDestroy() override;

  // What the game folders below the flow ask of the level.
  LevelManager* Record() const override { return lm.Get(); }
  PointToPointCover* ActivePointToPoint() const override { return pointToPointCover.Get(); }
  bool ObjectiveShown() const override;
  void CheckEnemyKill() override;
  void ShowFailPanel() override;
  void SetCanShoot(bool on) override;

  void OkObjectiveBtn();
  void Objective();
  void InvokeDisableShoot();
  void InvokeMoveToNextPoint();
  void DisableShoot();
  void MoveTonextPoint();
  void LevelCompleteCall();
  void NextBtnClick();
  void PauseBtnClick();
  void ResumeBtnClick();
  void MainMenuBtnClick();
  void ReplayBtnClick();

  static void Describe(peek::TypeBuilder<GamePlayManager>& t);

private:
  void ToggleAimOff();
  peek::SceneObject* ChooseLevel();
  void FlushProgress();
};
