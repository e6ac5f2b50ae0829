// Advertising requests.
#include "services/AdsManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

AdsManager* AdsManager::Instance = nullptr;

namespace {
peek::Ref<AdsManager> g_live;  // reads none once the manager's object is gone
}

AdsManager* AdsManager::Current() {
  if (!g_live) Instance = nullptr;
  return g_live.Get();
}

void AdsManager::OnCreate() {
  if (Current() && Instance != this) {  // a later duplicate removes its own object
    peek::World::Get().Destroy(&owner());
    return;
  }
  Instance = this;
  g_live.Reset(this);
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
  return *Instance;
}
