// The menu scene: shows the banner, starts the game, opens the store pages and asks before quitting.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class menuManager : public peek::Component {
public:
  peek::Ref<peek::SceneObject> exitUI;  ///< the quit confirmation panel

  // The banner is asked for on first activation, after every object of the scene is created, so the scene's own
  // advertising manager is the one that answers, wherever it stands in the scene.
  void OnStart() override;
  void OnUpdate() override;
  // Asks for an interstitial, then leaves for "Sablo 1" behind the fade once no full-screen ad covers the
  // screen (at once when none showed).
  void PlayBtnClick();
  void RateUsBtnClick();
  void MoreGamesBtnClick();
  void ExitGamePanel();
  void No();
  void Yes();

  bool playRequested() const { return playRequested_; }

  static void Describe(peek::TypeBuilder<menuManager>& t) {
    t.Field("exitUI", &menuManager::exitUI)
        .Method("PlayBtnClick", &menuManager::PlayBtnClick)
        .Method("RateUsBtnClick", &menuManager::RateUsBtnClick)
        .Method("MoreGamesBtnClick", &menuManager::MoreGamesBtnClick)
        .Method("ExitGamePanel", &menuManager::ExitGamePanel)
        .Method("No", &menuManager::No)
        .Method("Yes", &menuManager::Yes);
  }

private:
  void StartGame();
  bool playRequested_ = false;
};
