// Advertising requests.
#include "services/AdsManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

LiveInstance<AdsManager> AdsManager::Instance;

AdsManager* AdsManager::Current() { return Instance.Get(); }

void AdsManager::OnCreate() {
  if (Current() && Instance != this) {  // a later duplicate removes its own object
    peek::World::Get().Destroy(&owner());
    return;
  }
  Instance = this;
  peek::World::Get().KeepAcrossLoads(&owner());
}

void AdsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdsManager::ShowInterstitial() {
  ++interstitialRequests;
  peek::Log::Info("ads: interstitial requested");
}

void AdsManager::ShowBanner() {
  if (!bannerShown) peek::Log::Info("ads: banner shown");
  bannerShown = true;
}

AdsManager& AdsManager::Get() {
  if (!Current()) {
    peek::SceneObject* o = peek::World::Get().CreateObject("AdsManager");
    o->AddComponent<AdsManager>();
  }
  return *Instance.Get();
}
