// The menu scene: shows the banner, starts the game, opens the store pages and asks before quitting.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class menuManager : public peek::Component {
public:
  peek::Ref<peek::SceneObject> exitUI;  ///< the quit confirmation panel
  // Store pages; configuration values. The app-details page is storeAddress followed by the application identifier.
  std::string storeAddress = "https://store.example.com/details?id=";
  std::string developerPageAddress = "https://store.example.com/developer?id=peekshot";

  // The banner is asked for on first activation, after every object of the scene is created, so the scene's own
  // advertising manager is the one that answers, wherever it stands in the scene.
  void OnStart() override;
  void PlayBtnClick();
  void RateUsBtnClick();
  void MoreGamesBtnClick();
  void ExitGamePanel();
  void No();
  void Yes();

  static void Describe(peek::TypeBuilder<menuManager>& t) {
    t.Field("exitUI", &menuManager::exitUI)
        .Field("storeAddress", &menuManager::storeAddress)
        .Field("developerPageAddress", &menuManager::developerPageAddress)
        .Method("PlayBtnClick", &menuManager::PlayBtnClick)
        .Method("RateUsBtnClick", &menuManager::RateUsBtnClick)
        .Method("MoreGamesBtnClick", &menuManager::MoreGamesBtnClick)
        .Method("ExitGamePanel", &menuManager::ExitGamePanel)
        .Method("No", &menuManager::No)
        .Method("Yes", &menuManager::Yes);
  }
};
