// Registers the game-flow component types.
#include "flow/GamePlayManager.h"
#include "level/LevelManager.h"
#include "flow/SceneFadeInOut.h"
#include "flow/SettingsPanel.h"
#include "flow/SliderHandler.h"
#include "flow/StartCountdown.h"
#include "flow/menuManager.h"
#include "game_types.h"

// Hands the type registry seven components of the menu and level flow, each under a string equal
// to its class name. The time-trial components, such as the gate and the ghost, are not registered
// here.
void RegisterFlowTypes() {
  peek::RegisterComponent<LevelManager>("LevelManager");
  peek::RegisterComponent<GamePlayManager>("GamePlayManager");
  peek::RegisterComponent<StartCountdown>("StartCountdown");
  peek::RegisterComponent<menuManager>("menuManager");
  peek::RegisterComponent<SceneFadeInOut>("SceneFadeInOut");
  peek::RegisterComponent<SliderHandler>("SliderHandler");
  peek::RegisterComponent<SettingsPanel>("SettingsPanel");
}
