// The menu scene: shows the banner, starts the game, opens the store pages and asks before quitting.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class menuManager : public peek::Component {
public:
  peek::Ref<peek::SceneObject> exitUI;  ///< the quit confirmation panel
  peek::Ref<peek::SceneObject> storeNote;  ///< shown for noteSeconds after RATE US or MORE GAMES
  peek::Ref<peek::Text> storeNoteText;     ///< which page is opening, and its address
  float noteSeconds = 4.0f;                ///< unscaled seconds (> 0)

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
        .Field("storeNote", &menuManager::storeNote)
        .Field("storeNoteText", &menuManager::storeNoteText)
        .Field("noteSeconds", &menuManager::noteSeconds).RangeAbove(0)
        .Method("PlayBtnClick", &menuManager::PlayBtnClick)
        .Method("RateUsBtnClick", &menuManager::RateUsBtnClick)
        .Method("MoreGamesBtnClick", &menuManager::MoreGamesBtnClick)
        .Method("ExitGamePanel", &menuManager::ExitGamePanel)
        .Method("No", &menuManager::No)
        .Method("Yes", &menuManager::Yes);
  }

private:
  void StartGame();
  void OpenPage(const char* what, const std::string& url);
  bool playRequested_ = false;
  float noteUntil_ = -1.0f;
};
