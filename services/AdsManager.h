// The game's one gateway to the ad network. It lives in the first scene and survives scene loads (a
// later duplicate removes its own object), starts the network, prepares the formats its flags enable,
// keeps an interstitial and a rewarded video loaded with a capped exponential back-off on the game
// clock, and offers the show operations the screens call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/LiveInstance.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class AdsManager : public peek::Component {
public:
  enum class RewardType { Cash = 0, Gold = 1, Coins = 2, Grenades = 3, Discount = 4, InventoryItem = 5, HealthPack = 6, Purchase = 7 };
  enum class RewardVideoResults { Completed = 0, Skipped = 1, Failed = 2 };
  using OnRewardedVideo = std::function<void(RewardVideoResults _result, RewardType _rewardType, int _valueOfReward)>;

  static peek::LiveInstance<AdsManager> Instance;

  std::string AppSdkKey;
  bool appOpenShowed = false;  ///< an app-open ad was just offered and shown
  std::string AppOpenKey;
  bool use_banner = false;
  peek::AdPosition BannerPosition = peek::AdPosition::BottomCenter;
  std::string bannerAdUnitId;
  bool use_rec_banner = false;
  peek::AdPosition mrec_BannerPosition = peek::AdPosition::TopRight;
  std::string mrec_bannerAdUnitId;
  bool use_interstitial = false;
  std::string InterstitialAdUnitId;
  int interstitial_retryAttempt = 0;  ///< consecutive failed interstitial loads
  bool use_rewarded_video = false;
  std::string RewardedAdUnitId;
  int rewarded_retryAttempt = 0;  ///< consecutive failed rewarded loads
  RewardVideoResults _rewardVideoResults = RewardVideoResults::Completed;
  RewardType _rewardType = RewardType::Cash;
  int _rewardValue = 0;
  peek::Ref<peek::SceneObject> canvasObj;

  int interstitialRequests = 0;  ///< ShowInterstitial calls since start (diagnostics and tests)
  bool bannerShown = false;      ///< ShowBanner was called

  // Seconds before the next load after `attempt` consecutive failures: 2, 4, 8, ... capped at 64.
  static float RetryDelay(int attempt);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnApplicationPause(bool focus) override;

  void ShowBanner();
  void HideBanner();
  void ShowMrecBanner();
  void HideMrecBanner();
  void ShowInterstitial();
  void LoadInterstitial();
  void LoadRewardedAd();
  bool HasRewardedVideo() const;
  void ShowRewardedVideo();
  void ShowRewardedVideo(RewardType rewardType, int rewardAmount);
  void ShowAppOpenAdIfReady();
  // Subscribes to rewarded pay-outs; the returned number unsubscribes it.
  int AddRewardedVideoHandler(OnRewardedVideo handler);
  void RemoveRewardedVideoHandler(int id);
  std::size_t rewardedVideoHandlerCount() const { return rewardedHandlers_.size(); }
  void SetCanvas(peek::SceneObject* canvas) { canvasObj = canvas; }
  peek::SceneObject* GetCanvas() const { return canvasObj.Get(); }
  void LoadScene(const std::string&) {}
  void LoadScene(int) {}

  // The manager of this run; when no scene provides one (a run started in the gameplay scene), one with
  // every format off is made, so the screens' calls show nothing.
  static AdsManager& Get();
  // The live manager, or nullptr.
  static AdsManager* Current();
  // An interstitial, rewarded or app-open ad covers the screen.
  static bool FullScreenAdShowing() { return peek::Ads::fullScreenShowing(); }

  static void Describe(peek::TypeBuilder<AdsManager>& t);

private:
  void OnSdkInitialized();
  void SetUpBanner();
  void SetUpMrec();
  void SetUpInterstitial();
  void SetUpRewarded();
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const peek::Ads::AdInfo& info);
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const peek::Ads::AdInfo& info);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const peek::Ads::AdError& error);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const peek::Ads::AdInfo& info);
  void OnInterstitialDisplayFailedEvent(const std::string& adUnitId, const peek::Ads::AdError& error,
                                        const peek::Ads::AdInfo& info);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const peek::Ads::AdInfo& info);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const peek::Ads::AdError& error);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const peek::Ads::AdInfo& info);
  void OnRewardedAdDisplayFailedEvent(const std::string& adUnitId, const peek::Ads::AdError& error,
                                      const peek::Ads::AdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const peek::Ads::AdReward& reward,
                                       const peek::Ads::AdInfo& info);

  struct Handler {
    int id;
    OnRewardedVideo fn;
  };
  std::vector<Handler> rewardedHandlers_;
  int nextHandlerId_ = 1;
};

template <> struct peek::EnumNames<AdsManager::RewardType> {
  static constexpr const char* names[] = {"Cash",     "Gold",          "Coins",      "Grenades",
                                          "Discount", "InventoryItem", "HealthPack", "Purchase"};
};
template <> struct peek::EnumNames<AdsManager::RewardVideoResults> {
  static constexpr const char* names[] = {"Completed", "Skipped", "Failed"};
};
