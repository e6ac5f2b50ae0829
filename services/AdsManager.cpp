// The advertising manager: start-up, format set-up, the retry back-off and the show operations.
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace peek;

// Drives the ad network through callbacks. OnStart initializes the network, whose initialized
// handler then sets up each enabled format: handlers first, then the first load. From there each
// full-screen format keeps itself supplied, since closing an ad or failing to display it loads the
// next, and a failed load is retried after a growing delay. Screens call the show operations, and
// a finished rewarded video is announced to the subscribed handlers. Instance names the one live
// manager.
peek::LiveInstance<AdsManager> AdsManager::Instance;

namespace {
constexpr const char* kUserId = "USER_ID";
constexpr int kMaxBackoffExponent = 6;  // delays stop growing at 2^6 = 64 s

// Handlers for banner events the game has no use for; registered so every event has a receiver.
void AddIgnoringHandlers(Ads::BannerEvents& e) {
  auto info = [](std::string, Ads::AdInfo) {};
  e.loaded.Add(info);
  e.loadFailed.Add([](std::string, Ads::AdError) {});
  e.clicked.Add(info);
  e.revenuePaid.Add(info);
  e.expanded.Add(info);
  e.collapsed.Add(info);
}
}  // namespace

// LoadInterstitial and LoadRewardedAd are also named as strings in the Invoke calls of the retry
// code, so a rename has to cover both places. The cast at the end picks the ShowRewardedVideo
// overload without parameters.
void AdsManager::Describe(TypeBuilder<AdsManager>& t) {
  t.Field("AppSdkKey", &AdsManager::AppSdkKey)
      .Field("appOpenShowed", &AdsManager::appOpenShowed)
      .Field("AppOpenKey", &AdsManager::AppOpenKey)
      .Field("use_banner", &AdsManager::use_banner)
      .Field("BannerPosition", &AdsManager::BannerPosition)
      .Field("bannerAdUnitId", &AdsManager::bannerAdUnitId)
      .Field("use_rec_banner", &AdsManager::use_rec_banner)
      .Field("mrec_BannerPosition", &AdsManager::mrec_BannerPosition)
      .Field("mrec_bannerAdUnitId", &AdsManager::mrec_bannerAdUnitId)
      .Field("use_interstitial", &AdsManager::use_interstitial)
      .Field("InterstitialAdUnitId", &AdsManager::InterstitialAdUnitId)
      .Field("interstitial_retryAttempt", &AdsManager::interstitial_retryAttempt)
      .Field("use_rewarded_video", &AdsManager::use_rewarded_video)
      .Field("RewardedAdUnitId", &AdsManager::RewardedAdUnitId)
      .Field("rewarded_retryAttempt", &AdsManager::rewarded_retryAttempt)
      .Field("_rewardVideoResults", &AdsManager::_rewardVideoResults)
      .Field("_rewardType", &AdsManager::_rewardType)
      .Field("_rewardValue", &AdsManager::_rewardValue)
      .Field("canvasObj", &AdsManager::canvasObj)
      .Field("interstitialRequests", &AdsManager::interstitialRequests)
      .Field("bannerShown", &AdsManager::bannerShown)
      .Method("ShowBanner", &AdsManager::ShowBanner)
      .Method("HideBanner", &AdsManager::HideBanner)
      .Method("ShowMrecBanner", &AdsManager::ShowMrecBanner)
      .Method("HideMrecBanner", &AdsManager::HideMrecBanner)
      .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
      .Method("LoadInterstitial", &AdsManager::LoadInterstitial)
      .Method("LoadRewardedAd", &AdsManager::LoadRewardedAd)
      .Method("ShowAppOpenAdIfReady", &AdsManager::ShowAppOpenAdIfReady)
      .Method("ShowRewardedVideo", static_cast<void (AdsManager::*)()>(&AdsManager::ShowRewardedVideo));
}

AdsManager* AdsManager::Current() { return Instance.Get(); }

// Relies on OnCreate setting Instance while AddComponent runs, because the result is dereferenced
// straight after.
AdsManager& AdsManager::Get() {
  if (!Current()) World::Get().CreateObject("AdsManager")->AddComponent<AdsManager>();
  return *Instance.Get();
}

// Attempt 1 gives 2 s, attempt 3 gives 8 s, and attempt 9 is clamped to 6 and gives 64 s. Zero or
// a negative attempt gives 1 s.
float AdsManager::RetryDelay(int attempt) {
  return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, kMaxBackoffExponent)));
}

void AdsManager::OnCreate() {
  if (Current() && Instance != this) {  // a duplicate that came with a reloaded scene
    World::Get().Destroy(&owner());
    return;
  }
  // Registered here rather than in OnStart, so that Get can return the manager as soon as it is
  // created.
  Instance = this;
  World::Get().KeepAcrossLoads(&owner());
}

void AdsManager::OnDestroy() {
  // A duplicate being destroyed must leave the surviving manager registered.
  if (Instance == this) Instance = nullptr;
}

void AdsManager::OnStart() {
  // A duplicate stops here, so it neither replaces the initialized handler nor starts the network
  // again.
  if (Instance != this) return;
  Ref<AdsManager> self(this);
  // The handler, key and user id are all in place before Initialize, so the callback finds its
  // receiver even if it comes at once.
  Ads::SetInitializedHandler([self] {
    if (AdsManager* m = self.Get()) m->OnSdkInitialized();
  });
  Ads::SetSdkKey(AppSdkKey);
  Ads::SetUserId(kUserId);
  Ads::Initialize();
}

// Every handler holds the manager weakly: the network outlives it in tests and at shutdown.
void AdsManager::OnSdkInitialized() {
  Ref<AdsManager> self(this);
  // Closing an app-open ad requests the next one, which keeps one available for the next pause.
  Ads::AppOpenEvents().hidden.Add([self](std::string id, Ads::AdInfo info) {
    if (AdsManager* m = self.Get()) m->OnAppOpenDismissedEvent(id, info);
  });
  // When no app-open ad is ready yet, this call requests the first load instead of showing one.
  ShowAppOpenAdIfReady();
  if (use_banner) SetUpBanner();
  if (use_rec_banner) SetUpMrec();
  if (use_interstitial) SetUpInterstitial();
  if (use_rewarded_video) SetUpRewarded();
}

// Creates and styles the banner without asking for it to be shown; that is left to ShowBanner.
void AdsManager::SetUpBanner() {
  Ads::CreateBanner(bannerAdUnitId, BannerPosition);
  Ads::SetBannerBackgroundColor(bannerAdUnitId, Color{0.0f, 0.0f, 0.0f, 1.0f});
  Ads::SetBannerWidth(bannerAdUnitId, 200.0f);
  AddIgnoringHandlers(Ads::BannerEventsOf());  // two handlers for each banner event
  AddIgnoringHandlers(Ads::BannerEventsOf());
}

void AdsManager::SetUpMrec() {
  Ads::CreateMRec(mrec_bannerAdUnitId, mrec_BannerPosition);
  Log::Info("rec banner");
  AddIgnoringHandlers(Ads::MRecEvents());
}

// Handlers are added before the first load, so its result cannot arrive unheard. They are added
// rather than replaced, so running this twice would make each event act twice, for example two
// reloads for one closed ad.
void AdsManager::SetUpInterstitial() {
  Ref<AdsManager> self(this);
  Ads::FullScreenEvents& e = Ads::InterstitialEvents();
  e.loaded.Add([self](std::string id, Ads::AdInfo info) {
    if (AdsManager* m = self.Get()) m->OnInterstitialLoadedEvent(id, info);
  });
  e.loadFailed.Add([self](std::string id, Ads::AdError error) {
    if (AdsManager* m = self.Get()) m->OnInterstitialLoadFailedEvent(id, error);
  });
  e.displayed.Add([](std::string, Ads::AdInfo) {});
  e.clicked.Add([](std::string, Ads::AdInfo) {});
  e.hidden.Add([self](std::string id, Ads::AdInfo info) {
    if (AdsManager* m = self.Get()) m->OnInterstitialHiddenEvent(id, info);
  });
  e.displayFailed.Add([self](std::string id, Ads::AdError error, Ads::AdInfo info) {
    if (AdsManager* m = self.Get()) m->OnInterstitialDisplayFailedEvent(id, error, info);
  });
  LoadInterstitial();
}

// Follows the interstitial's pattern and adds the reward event, which is separate from hidden:
// closing the video only loads the next one, while the pay-out comes from receivedReward alone.
void AdsManager::SetUpRewarded() {
  Ref<AdsManager> self(this);
  Ads::FullScreenEvents& e = Ads::RewardedEvents();
  e.loaded.Add([self](std::string id, Ads::AdInfo info) {
    if (AdsManager* m = self.Get()) m->OnRewardedAdLoadedEvent(id, info);
  });
  e.loadFailed.Add([self](std::string id, Ads::AdError error) {
    if (AdsManager* m = self.Get()) m->OnRewardedAdLoadFailedEvent(id, error);
  });
  e.displayed.Add([](std::string, Ads::AdInfo) {});
  e.clicked.Add([](std::string, Ads::AdInfo) {});
  e.revenuePaid.Add([](std::string, Ads::AdInfo) {});
  e.hidden.Add([self](std::string id, Ads::AdInfo info) {
    if (AdsManager* m = self.Get()) m->OnRewardedAdHiddenEvent(id, info);
  });
  e.displayFailed.Add([self](std::string id, Ads::AdError error, Ads::AdInfo info) {
    if (AdsManager* m = self.Get()) m->OnRewardedAdDisplayFailedEvent(id, error, info);
  });
  e.receivedReward.Add([self](std::string id, Ads::AdReward reward, Ads::AdInfo info) {
    if (AdsManager* m = self.Get()) m->OnRewardedAdReceivedRewardEvent(id, reward, info);
  });
  LoadRewardedAd();
}

// --- loading and the back-off ------------------------------------------------------------------------

void AdsManager::LoadInterstitial() { Ads::LoadInterstitial(InterstitialAdUnitId); }
void AdsManager::LoadRewardedAd() { Ads::LoadRewarded(RewardedAdUnitId); }

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const Ads::AdInfo&) { interstitial_retryAttempt = 0; }
void AdsManager::OnInterstitialLoadFailedEvent(const std::string&, const Ads::AdError&) {
  // Counted before the delay is computed, so the first failure waits 2 s and the second 4 s. A
  // successful load sets the count back to 0, and the next failure starts at 2 s again.
  ++interstitial_retryAttempt;
  Invoke("LoadInterstitial", RetryDelay(interstitial_retryAttempt));
}
void AdsManager::OnInterstitialHiddenEvent(const std::string&, const Ads::AdInfo&) { LoadInterstitial(); }
// The reload after a display failure is immediate and leaves the retry count alone; only failed
// loads lengthen the delay.
void AdsManager::OnInterstitialDisplayFailedEvent(const std::string&, const Ads::AdError&, const Ads::AdInfo&) {
  LoadInterstitial();
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const Ads::AdInfo&) { rewarded_retryAttempt = 0; }
void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const Ads::AdError&) {
  ++rewarded_retryAttempt;
  Invoke("LoadRewardedAd", RetryDelay(rewarded_retryAttempt));
}
void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const Ads::AdInfo&) { LoadRewardedAd(); }
void AdsManager::OnRewardedAdDisplayFailedEvent(const std::string&, const Ads::AdError&, const Ads::AdInfo&) {
  LoadRewardedAd();
}

// Subscribers receive the type and value stored by the last ShowRewardedVideo call that named
// them. The amount and label reported by the network are only logged.
void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const Ads::AdReward& reward, const Ads::AdInfo&) {
  Log::Info("Rewarded user: " + std::to_string(reward.amount) + " " + reward.label);
  _rewardVideoResults = RewardVideoResults::Completed;
  const auto handlers = rewardedHandlers_;  // a handler may unsubscribe itself
  // Iterating the copy means a handler removed during this pay-out may still be called once, and
  // one added during it first hears the next reward.
  for (const Handler& h : handlers) h.fn(RewardVideoResults::Completed, _rewardType, _rewardValue);
}

void AdsManager::OnAppOpenDismissedEvent(const std::string&, const Ads::AdInfo&) { Ads::LoadAppOpen(AppOpenKey); }

// --- show operations ---------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
  // Logs the first call only, since HideBanner does not clear the flag.
  if (!bannerShown) Log::Info("ads: banner shown");
  bannerShown = true;
  Ads::ShowBanner(bannerAdUnitId);
}
void AdsManager::HideBanner() { Ads::HideBanner(bannerAdUnitId); }
void AdsManager::ShowMrecBanner() { Ads::ShowMRec(mrec_bannerAdUnitId); }
void AdsManager::HideMrecBanner() { Ads::HideMRec(mrec_bannerAdUnitId); }

void AdsManager::ShowInterstitial() {
  // Counts requests, including those for which no ad is ready. In that case nothing is shown and
  // no load is started here; loading is left to the event handlers.
  ++interstitialRequests;
  Log::Info("ads: interstitial requested");
  if (Ads::IsInterstitialReady(InterstitialAdUnitId)) Ads::ShowInterstitial(InterstitialAdUnitId);
}

bool AdsManager::HasRewardedVideo() const { return Ads::IsRewardedReady(RewardedAdUnitId); }

// With no video ready this returns silently and no subscriber is called, so a caller that needs to
// tell the player should ask HasRewardedVideo first.
void AdsManager::ShowRewardedVideo() {
  if (HasRewardedVideo()) Ads::ShowRewarded(RewardedAdUnitId);
}

// The reward is stored before the show because the pay-out reads it later. After (Gold, 5),
// subscribers receive Completed, Gold and 5. The overload without parameters keeps whatever was
// stored before.
void AdsManager::ShowRewardedVideo(RewardType rewardType, int rewardAmount) {
  _rewardType = rewardType;
  _rewardValue = rewardAmount;
  ShowRewardedVideo();
}

// Either shows the ad or requests a load, never both; an ad loaded this way waits for a later call
// to be shown.
void AdsManager::ShowAppOpenAdIfReady() {
  if (Ads::IsAppOpenReady(AppOpenKey)) {
    appOpenShowed = true;
    Ads::ShowAppOpen(AppOpenKey);
  } else {
    appOpenShowed = false;
    Ads::LoadAppOpen(AppOpenKey);
  }
}

int AdsManager::AddRewardedVideoHandler(OnRewardedVideo handler) {
  // Numbers start at 1 and are not reused after a removal, so an old number cannot remove a newer
  // subscriber.
  const int id = nextHandlerId_++;
  rewardedHandlers_.push_back({id, std::move(handler)});
  return id;
}

void AdsManager::RemoveRewardedVideoHandler(int id) {
  // An unknown or already removed number matches nothing and changes nothing.
  std::erase_if(rewardedHandlers_, [id](const Handler& h) { return h.id == id; });
}

// The platform says `focus` = true when the application is paused and false when it resumes, so the
// app-open ad is offered as the application goes to the background and is on the screen on return.
void AdsManager::OnApplicationPause(bool focus) {
  // On pause the flag is cleared, and ShowAppOpenAdIfReady sets it again if an ad is shown. On
  // resume it becomes true and no ad is offered.
  appOpenShowed = !focus;
  Log::Info(std::string("focus ") + (appOpenShowed ? "True" : "False"));
  if (!appOpenShowed) ShowAppOpenAdIfReady();
}
