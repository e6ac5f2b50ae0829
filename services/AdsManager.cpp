// Advertising requests.
#include "services/AdsManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::OnCreate() {
  if (Instance && Instance != this) {  // a later duplicate removes its own object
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

AdsManager& AdsManager::Get() {
  if (!Instance) {
    peek::SceneObject* o = peek::World::Get().CreateObject("AdsManager");
    o->AddComponent<AdsManager>();
  }
  return *Instance;
}
