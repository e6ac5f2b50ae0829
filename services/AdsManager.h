// The advertising manager the game calls at fixed points of the flow. It lives in the first scene and
// survives scene loads; the first one created wins. For now it records each request and writes it to the log;
// the ad network itself comes with the monetisation work.
#pragma once

#include "flow/LiveInstance.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class AdsManager : public peek::Component {
public:
  static LiveInstance<AdsManager> Instance;

  int interstitialRequests = 0;  ///< interstitials asked for since start
  bool bannerShown = false;

  void OnCreate() override;
  void OnDestroy() override;
  void ShowInterstitial();
  void ShowBanner();

  // The manager of this run, made on first use when no scene provides one.
  static AdsManager& Get();
  // The live manager, or nullptr.
  static AdsManager* Current();

  static void Describe(peek::TypeBuilder<AdsManager>& t) {
    t.Field("interstitialRequests", &AdsManager::interstitialRequests).Field("bannerShown", &AdsManager::bannerShown)
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("ShowBanner", &AdsManager::ShowBanner);
  }
};
