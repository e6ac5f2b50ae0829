// The advertising manager on the local ad network: start-up and format set-up, the retry back-off on the
// game clock, the show operations, the rewarded pay-out, the pause hook and the overlay a player sees.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

// Runs AdsManager against the local ad network and checks the manager's fields, the network's
// state and the overlay objects. The network is reached through free functions and outlives a
// single manager, so SetUp resets it together with the world. Loads and event handlers complete as
// the world steps, which is why most checks follow a Run. By default a load succeeds without
// delay; tests that need failures or waiting change the network settings first. This constant is
// the step length in seconds that Run uses.
constexpr float kAdsFrame = 0.05f;

class AdsManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    peek::testing::StartGameWorld();
    // No latency and no failures, so a load settles within a few frames unless a test asks
    // otherwise.
    Ads::NetworkSettings s;
    s.latencySeconds = 0.0f;
    s.failShare = 0.0f;
    Ads::ResetNetwork(s);
  }
  void TearDown() override {
    // The time scale is static state, so it is put back here for the next test.
    Time::SetTimeScale(1.0f);
    World::Reset();
  }

  // Builds a manager with fixed ad unit ids. The object stays inactive while the fields are filled
  // in and is activated last, so start-up sees the keys and the format switches; activating it
  // earlier would start it on default values.
  AdsManager* Make(const char* name = "Ads", bool interstitial = true, bool rewarded = true, bool banner = true) {
    SceneObject* o = World::Get().CreateObject(name);
    o->SetActive(false);
    auto* m = o->AddComponent<AdsManager>();
    m->AppSdkKey = "key";
    m->AppOpenKey = "open";
    m->use_banner = banner;
    m->bannerAdUnitId = "banner";
    m->use_interstitial = interstitial;
    m->InterstitialAdUnitId = "inter";
    m->use_rewarded_video = rewarded;
    m->RewardedAdUnitId = "reward";
    o->SetActive(true);
    return m;
  }
  // Copies the current settings and changes one field, so latency and seed stay as they were.
  // Going through SetNetworkSettings instead of ResetNetwork lets a test change the share while a
  // manager is running.
  void SetFailShare(float share) {
    Ads::NetworkSettings s = Ads::networkSettings();
    s.failShare = share;
    Ads::SetNetworkSettings(s);
  }
  void Run(float seconds) {
    // The small margin keeps float rounding from adding a step: Run(0.2f) makes four steps and
    // Run(kAdsFrame) exactly one.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kAdsFrame) World::Get().Step(kAdsFrame);
  }
  int Shows(Ads::Format f) {
    int n = 0;
    for (const auto& r : Ads::ShowHistory()) n += r.format == f;
    return n;
  }
};

TEST_F(AdsManagerTest, StartUpPreparesTheEnabledFormatsAndTheAppOpenAd) {
  AdsManager* m = Make();
  Run(0.2f);
  EXPECT_TRUE(Ads::isInitialized());
  EXPECT_TRUE(Ads::IsInterstitialReady("inter"));
  EXPECT_TRUE(m->HasRewardedVideo());
  EXPECT_TRUE(Ads::IsAppOpenReady("open")) << "the app-open ad is loaded at start, not shown";
  EXPECT_FALSE(Ads::fullScreenShowing());
  EXPECT_EQ(Ads::BannerEventsOf().loaded.handlerCount(), 2u) << "each banner event has two handlers";
  EXPECT_TRUE(Ads::VisibleBanners().empty()) << "the banner stays hidden until ShowBanner";
}

TEST_F(AdsManagerTest, BannerAskedForBeforeTheNetworkIsReadyAppearsDockedWhenLoaded) {
  AdsManager* m = Make();
  // No frame has run yet, so the request has to be remembered until the banner has loaded.
  m->ShowBanner();  // the menu asks on its first frame
  Run(0.2f);
  const auto banners = Ads::VisibleBanners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].position, AdPosition::BottomCenter);
  EXPECT_FLOAT_EQ(banners[0].width, 200.0f);
  SceneObject* strip = World::Get().FindIncludingInactive("Ad Overlay/Banner");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->activeInHierarchy());
  auto* r = strip->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(r->anchorMin.x, 0.5f);
  EXPECT_FLOAT_EQ(r->anchorMin.y, 0.0f);
  // The network gives the width in points and the overlay lays it out in canvas units, hence the
  // factor.
  EXPECT_FLOAT_EQ(r->sizeDelta.x, 200.0f * AdOverlay::kUnitsPerPoint);
  m->HideBanner();
  // The overlay follows the network's state on a step, so the strip is still up until one has run.
  Run(kAdsFrame);
  EXPECT_FALSE(strip->activeInHierarchy());
}

TEST_F(AdsManagerTest, InterstitialCoversTheScreenUntilItsCloseButtonAndTheNextOneLoads) {
  AdsManager* m = Make();
  Run(0.2f);
  m->ShowInterstitial();
  Run(kAdsFrame);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "an ad does not touch the time scale";
  SceneObject* cover = World::Get().FindIncludingInactive("Ad Overlay/FullScreen");
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->activeInHierarchy());
  // Showing uses up the loaded ad, and no new one is ready while it is on screen.
  EXPECT_FALSE(Ads::IsInterstitialReady("inter"));
  SceneObject* close = World::Get().FindIncludingInactive("Ad Overlay/FullScreen/Close");
  ASSERT_NE(close, nullptr);
  // Pressing the overlay's own button tests the player's route, where other tests call
  // CloseFullScreen directly.
  ASSERT_TRUE(close->GetComponent<Button>()->Press());
  Run(0.2f);
  EXPECT_FALSE(cover->activeInHierarchy());
  EXPECT_TRUE(Ads::IsInterstitialReady("inter")) << "closing loads the next one at once";
  EXPECT_EQ(Shows(Ads::Format::Interstitial), 1);
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterTwoFourEightUpToSixtyFourSecondsAndASuccessResetsTheDelay) {
  SetFailShare(1.0f);
  // Interstitials alone, so the other formats make no requests of their own.
  AdsManager* m = Make("Ads", true, false, false);
  // Game time at which each consecutive failure was counted.
  std::vector<double> failedAt;
  auto runUntilFailures = [&](std::size_t n) {
    // The cap of 20000 steps is 1000 s of game time, far above the 190 s that eight failures take,
    // and ends the loop if retries ever stop.
    for (int i = 0; i < 20000 && failedAt.size() < n; ++i) {
      const int before = m->interstitial_retryAttempt;
      World::Get().Step(kAdsFrame);
      // Any change of the counter is recorded, including a reset to zero, so this is meant for
      // stretches where loads only fail.
      if (m->interstitial_retryAttempt != before) failedAt.push_back(World::Get().clock().time);
    }
  };
  runUntilFailures(8);
  ASSERT_EQ(failedAt.size(), 8u);
  // The wait after failure n is 2 to the power n, held at 64 from the sixth on: 2 s after the
  // first, 64 s after both the sixth and the seventh.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // Timers and loads settle on frame boundaries, so a gap may be off by up to two frames.
    EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i], 2 * kAdsFrame);
  }
  EXPECT_EQ(m->interstitial_retryAttempt, 8) << "the counter keeps growing past the cap";

  // One success, then a failure waits 2 s again.
  SetFailShare(0.0f);
  // The eighth failure left a 64 s wait pending, so 70 s is enough for that retry to run and
  // succeed.
  Run(70.0f);
  ASSERT_EQ(m->interstitial_retryAttempt, 0);
  // Set before the ad is closed, because closing is what starts the next load.
  SetFailShare(1.0f);
  failedAt.clear();
  m->ShowInterstitial();  // shown, closed: the next load fails
  Ads::CloseFullScreen();
  runUntilFailures(2);
  ASSERT_EQ(failedAt.size(), 2u);
  EXPECT_NEAR(failedAt[1] - failedAt[0], 2.0, 2 * kAdsFrame);
}

TEST_F(AdsManagerTest, RetriesWaitWhileTheTimeScaleIsZero) {
  SetFailShare(1.0f);
  AdsManager* m = Make("Ads", true, false, false);
  Run(0.2f);
  ASSERT_EQ(m->interstitial_retryAttempt, 1);
  Time::SetTimeScale(0.0f);
  // Fifteen times the 2 s wait in stepped time, yet the scaled clock does not move.
  Run(30.0f);
  EXPECT_EQ(m->interstitial_retryAttempt, 1) << "the retry elapsed on a frozen game clock";
  Time::SetTimeScale(1.0f);
  // Long enough for the remaining 2 s wait and its load, but short of the 4 s wait that follows,
  // so exactly one more failure is counted.
  Run(2.2f);
  EXPECT_EQ(m->interstitial_retryAttempt, 2);
}

TEST_F(AdsManagerTest, WithoutInterstitialsNothingIsLoadedOrShown) {
  AdsManager* m = Make("Ads", false, true, true);
  Run(1.0f);
  for (int call = 0; call < 3; ++call) m->ShowInterstitial();  // menu Play, level complete, death
  Run(1.0f);
  // Requests are counted even when the format is switched off; only loading and showing are
  // skipped.
  EXPECT_EQ(m->interstitialRequests, 3);
  EXPECT_FALSE(Ads::IsInterstitialReady(""));
  EXPECT_FALSE(Ads::IsInterstitialReady("inter"));
  EXPECT_EQ(Shows(Ads::Format::Interstitial), 0);
  EXPECT_FALSE(Ads::fullScreenShowing());
}

TEST_F(AdsManagerTest, ADuplicateRemovesItselfAndTheFirstKeepsServing) {
  AdsManager* first = Make("First");
  Run(0.2f);
  // The object behind this pointer is destroyed during the next Run, so it must not be
  // dereferenced afterwards.
  AdsManager* second = Make("Second");
  Run(0.2f);
  EXPECT_EQ(AdsManager::Current(), first);
  EXPECT_EQ(World::Get().Find("Second"), nullptr) << "the duplicate's object is destroyed";
  // One handler means the duplicate stepped aside before subscribing. Two would make every load
  // count twice for the manager.
  EXPECT_EQ(Ads::InterstitialEvents().loaded.handlerCount(), 1u) << "the duplicate registered handlers";
  (void)second;
}

TEST_F(AdsManagerTest, RewardedPayOutLogsRecordsAndCallsTheRegisteredHandler) {
  struct Case {
    const char* name;
    bool withHandler;
  } cases[] = {{"with a handler", true}, {"without a handler", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest calls SetUp once per test, so it is called again here to give each case a fresh
    // world and network.
    SetUp();
    AdsManager* m = Make();
    Run(0.2f);
    struct Call {
      AdsManager::RewardVideoResults result;
      AdsManager::RewardType type;
      int value;
    };
    std::vector<Call> calls;
    if (c.withHandler)
      m->AddRewardedVideoHandler([&](AdsManager::RewardVideoResults r, AdsManager::RewardType t, int v) {
        calls.push_back({r, t, v});
      });
    // Starts from the opposite value, so Completed can only come from the pay-out.
    m->_rewardVideoResults = AdsManager::RewardVideoResults::Failed;
    LogCapture log;
    ASSERT_TRUE(m->HasRewardedVideo());
    m->ShowRewardedVideo(AdsManager::RewardType::Gold, 5);
    Run(kAdsFrame);
    Ads::CloseFullScreen();
    Run(0.2f);
    const auto& settings = Ads::networkSettings();
    // The log line carries the network's own amount and label, while the handler below receives
    // the type and value passed to ShowRewardedVideo (Gold, 5).
    EXPECT_EQ(log.Count("Rewarded user: " + std::to_string(settings.rewardAmount) + " " + settings.rewardLabel), 1);
    EXPECT_EQ(m->_rewardVideoResults, AdsManager::RewardVideoResults::Completed);
    if (c.withHandler) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].result, AdsManager::RewardVideoResults::Completed);
      EXPECT_EQ(calls[0].type, AdsManager::RewardType::Gold);
      EXPECT_EQ(calls[0].value, 5);
    }
    EXPECT_TRUE(m->HasRewardedVideo()) << "the next rewarded ad loads after the hidden event";
  }
}

TEST_F(AdsManagerTest, PauseHookLogsTheNegatedFlagAndOffersTheAppOpenAdOnPause) {
  struct Case {
    bool paused;
    const char* line;
    // In the returning case this is true with no ad on screen, so appOpenShowed alone does not
    // tell whether an ad is up; the next field checks that separately.
    bool showed;
    bool appOpenOnScreen;
  } cases[] = {
      {true, "focus False", true, true},    // leaving: offered, and the ready ad is shown
      {false, "focus True", true, false},   // returning: nothing offered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetUp();
    AdsManager* m = Make();
    Run(0.2f);
    ASSERT_TRUE(Ads::IsAppOpenReady("open"));
    // Capture starts after start-up, so only lines logged by the pause call are counted.
    LogCapture log;
    World::Get().SetApplicationPaused(c.paused);
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(m->appOpenShowed, c.showed);
    // Whether an ad is showing is tested first, so the format is read only when there is one. No
    // step is needed: the ad is on screen as soon as the call returns.
    EXPECT_EQ(Ads::fullScreenShowing() && Ads::fullScreenAd().format == Ads::Format::AppOpen, c.appOpenOnScreen);
  }
}

TEST_F(AdsManagerTest, ShowAppOpenAdIfReadyShowsWhenReadyAndLoadsOtherwise) {
  AdsManager* m = Make();
  Run(0.2f);  // start-up loads one
  ASSERT_TRUE(Ads::IsAppOpenReady("open"));
  m->ShowAppOpenAdIfReady();
  EXPECT_TRUE(m->appOpenShowed);
  EXPECT_TRUE(Ads::fullScreenShowing());
  Ads::NetworkSettings slow = Ads::networkSettings();
  // Raised before the ad is closed, so the replacement load takes 1 s: not ready after 0.2 s,
  // ready after a further 1 s.
  slow.latencySeconds = 1.0f;
  Ads::SetNetworkSettings(slow);
  Ads::CloseFullScreen();
  Run(0.2f);
  EXPECT_FALSE(Ads::IsAppOpenReady("open")) << "the replacement is still on its way";
  m->ShowAppOpenAdIfReady();
  // The flag reports the latest call, so a call that finds nothing ready sets it back to false.
  EXPECT_FALSE(m->appOpenShowed);
  EXPECT_FALSE(Ads::fullScreenShowing());
  Run(1.0f);
  EXPECT_TRUE(Ads::IsAppOpenReady("open")) << "a dismissed app-open ad is replaced";
}

TEST_F(AdsManagerTest, TheSameSeedFailsTheSameLoads) {
  // Drives the network directly, without a manager, and records one entry per load: true for
  // filled, false for failed. The reset restarts the random sequence from the given seed, so two
  // runs with the same seed can be compared.
  auto pattern = [this](std::uint64_t seed) {
    Ads::NetworkSettings s;
    s.latencySeconds = 0.0f;
    s.failShare = 0.5f;
    s.seed = seed;
    Ads::ResetNetwork(s);
    std::vector<bool> filled;
    Ads::InterstitialEvents().loaded.Add([&](std::string, Ads::AdInfo) { filled.push_back(true); });
    Ads::InterstitialEvents().loadFailed.Add([&](std::string, Ads::AdError) { filled.push_back(false); });
    for (int i = 0; i < 24; ++i) {
      Ads::LoadInterstitial("u");
      Ads::Tick(0.01f);
      // A filled ad is shown and closed so the unit is empty again and the next round makes a real
      // load.
      if (Ads::IsInterstitialReady("u")) {
        Ads::ShowInterstitial("u");
        Ads::CloseFullScreen();
      }
      // A second tick delivers the events of showing and closing before the next round begins.
      Ads::Tick(0.01f);
    }
    return filled;
  };
  const auto a = pattern(11), b = pattern(11), c = pattern(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // At a share of one half both outcomes must occur; a run of only fills or only failures would
  // mean the share is ignored.
  const auto fails = std::count(a.begin(), a.end(), false);
  EXPECT_GT(fails, 0);
  EXPECT_LT(fails, static_cast<long>(a.size()));
}

// Callers may rely on finishing their own work before a handler runs: both the load and the
// display event wait for the next step.
TEST_F(AdsManagerTest, EventsArriveOnALaterFrameNotInsideTheCall) {
  Ads::SetInitializedHandler(nullptr);
  bool loaded = false;
  Ads::InterstitialEvents().loaded.Add([&](std::string, Ads::AdInfo) { loaded = true; });
  Ads::LoadInterstitial("u");
  EXPECT_FALSE(loaded);
  World::Get().Step(kAdsFrame);
  EXPECT_TRUE(loaded);
  bool shown = false;
  Ads::InterstitialEvents().displayed.Add([&](std::string, Ads::AdInfo) { shown = true; });
  Ads::ShowInterstitial("u");
  EXPECT_FALSE(shown);
  World::Get().Step(kAdsFrame);
  EXPECT_TRUE(shown);
}

TEST_F(AdsManagerTest, ASecondFullScreenAdFailsToDisplayWhileOneIsShowing) {
  AdsManager* m = Make();
  Run(0.2f);
  m->ShowAppOpenAdIfReady();
  ASSERT_TRUE(Ads::fullScreenShowing());
  // The interstitial was ready, so the refusal comes from the app-open ad already on screen, which
  // must stay there.
  m->ShowInterstitial();
  Run(0.2f);
  EXPECT_EQ(Ads::fullScreenAd().format, Ads::Format::AppOpen);
  EXPECT_TRUE(Ads::IsInterstitialReady("inter")) << "a display failure reloads at once";
}

}  // namespace
