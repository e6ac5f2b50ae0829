// Buttons of the demonstration scenes: replay reloads whichever scene is active (so a course needs no level
// flow of its own to run again) and the menu button goes back to the menu. Both restore the time scale
// that a pause left at 0.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class DemoSceneButtons : public peek::Component {
public:
  void ReplayBtnClick();
  void MainMenuBtnClick();

  static void Describe(peek::TypeBuilder<DemoSceneButtons>& t) {
    t.Method("ReplayBtnClick", &DemoSceneButtons::ReplayBtnClick)
        .Method("MainMenuBtnClick", &DemoSceneButtons::MainMenuBtnClick);
  }
};
