// Menu buttons.
#include "flow/menuManager.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/AdsManager.h"

using namespace peek;

void menuManager::OnStart() { AdsManager::Get().ShowBanner(); }

void menuManager::PlayBtnClick() {
  AdsManager::Get().ShowInterstitial();
  World::Get().LoadScene("Sablo 1");
}

void menuManager::RateUsBtnClick() { Application::OpenURL(storeAddress + Application::identifier()); }
void menuManager::MoreGamesBtnClick() { Application::OpenURL(developerPageAddress); }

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
