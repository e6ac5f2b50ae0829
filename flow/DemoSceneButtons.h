// Buttons of the demonstration scenes: replay reloads whichever scene is active (so a course needs no level
// flow of its own to run again), the menu button goes back to the menu, and an entry button loads a scene
// by name. Each restores the time scale that a pause left at 0.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class DemoSceneButtons : public peek::Component {
public:
  void ReplayBtnClick();
  void MainMenuBtnClick();
  void LoadSceneBtnClick(const std::string& sceneName);

  static void Describe(peek::TypeBuilder<DemoSceneButtons>& t) {
    t.Method("ReplayBtnClick", &DemoSceneButtons::ReplayBtnClick)
        .Method("MainMenuBtnClick", &DemoSceneButtons::MainMenuBtnClick)
        .Method("LoadSceneBtnClick", &DemoSceneButtons::LoadSceneBtnClick);
  }
};
