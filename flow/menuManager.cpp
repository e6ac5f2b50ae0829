// Menu buttons.
#include "flow/menuManager.h"

#include "flow/SceneFadeInOut.h"
#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

using namespace peek;

namespace {
constexpr const char* kGameScene = "Sablo 1";
}

void menuManager::OnStart() {
  AdsManager::Get().ShowBanner();
  // Where the application cannot quit (a page in the browser), the menu offers no quit button.
  if (!Application::canQuit())
    if (SceneObject* quit = World::Get().Find("Canvas/Quit")) quit->SetActive(false);
}

void menuManager::PlayBtnClick() {
  if (playRequested_) return;  // a second press while the first is on its way
  AdsManager::Get().ShowInterstitial();
  playRequested_ = true;
  if (!AdsManager::FullScreenAdShowing()) StartGame();
}

// The level starts when the player comes back from the ad, not behind it.
void menuManager::OnUpdate() {
  if (playRequested_ && !AdsManager::FullScreenAdShowing()) StartGame();
  if (noteUntil_ >= 0.0f && Time::unscaledTime() >= noteUntil_) {
    noteUntil_ = -1.0f;
    if (SceneObject* note = storeNote.Get()) note->SetActive(false);
  }
}

void menuManager::StartGame() {
  SceneFadeInOut::ChangeScene(kGameScene);
  playRequested_ = false;
}

void menuManager::RateUsBtnClick() { OpenPage("the store page", Application::storeAddress() + Application::identifier()); }
void menuManager::MoreGamesBtnClick() { OpenPage("the developer page", Application::developerPageAddress()); }

// The page opens outside the game (a browser, the store): the note tells the player that it is on its way.
void menuManager::OpenPage(const char* what, const std::string& url) {
  const bool opened = Application::OpenURL(url);
  if (Text* t = storeNoteText.Get())
    t->text = (opened ? std::string("Opening ") + what + ": " : std::string("Could not open ") + what + ": ") + url;
  if (SceneObject* note = storeNote.Get()) note->SetActive(true);
  noteUntil_ = Time::unscaledTime() + (noteSeconds > 0.0f ? noteSeconds : 4.0f);
}

void menuManager::ExitGamePanel() {
  Log::Info("Exiting Game...");
  if (SceneObject* panel = exitUI.Get()) panel->SetActive(true);
}

void menuManager::No() {
  if (SceneObject* panel = exitUI.Get()) panel->SetActive(false);
}

void menuManager::Yes() {
  Log::Info("Exiting Game...");
  Application::Quit();
}
