// The ad network the game talks to: start-up with a key and a user id, five formats (banner, medium
// rectangle, interstitial, rewarded video, app-open), load / ready / show per ad unit, and the events of
// each format. Every event reaches its handlers on the main thread during a later frame, never from
// inside the call that caused it. Behind this API sits a local test network (LocalAdNetwork.cpp) that
// serves the creatives bundled under content/ads/ and draws them over the game (AdOverlay.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/math/Types.h"

namespace peek {

// Where a banner or medium rectangle is docked on the screen.
enum class AdPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
template <> struct EnumNames<AdPosition> {
  static constexpr const char* names[] = {"TopLeft",    "TopCenter",   "TopRight",   "Centered",   "CenterLeft",
                                          "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
};

namespace Ads {

enum class Format { Banner, MRec, Interstitial, Rewarded, AppOpen };
const char* FormatName(Format f);

// What an event says about the ad it concerns.
struct AdInfo {
  std::string adUnitId;
  Format format = Format::Banner;
  std::string creative;  ///< picture shown (content path without .png); "" before a load completed
};
struct AdError {
  int code = 0;  ///< kNoFill, kAlreadyShowing, kNotReady
  std::string message;
};
constexpr int kNoFill = 204;
constexpr int kAlreadyShowing = -23;
constexpr int kNotReady = -24;
struct AdReward {
  std::string label;
  int amount = 0;
};

// A list of handlers; each registration is called once per event, in registration order.
template <class... Args>
class AdEvent {
public:
  void Add(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
  std::size_t handlerCount() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }
  void Raise(const Args&... args) const {
    const auto copy = handlers_;  // a handler may register another
    for (const auto& h : copy) h(args...);
  }

private:
  std::vector<std::function<void(Args...)>> handlers_;
};

using InfoEvent = AdEvent<std::string, AdInfo>;
using ErrorEvent = AdEvent<std::string, AdError>;

struct BannerEvents {  // also the medium rectangle's
  InfoEvent loaded;
  ErrorEvent loadFailed;
  InfoEvent clicked;
  InfoEvent revenuePaid;
  InfoEvent expanded;
  InfoEvent collapsed;
};
struct FullScreenEvents {  // interstitial, rewarded and app-open ads
  InfoEvent loaded;
  ErrorEvent loadFailed;
  InfoEvent displayed;
  InfoEvent clicked;
  InfoEvent revenuePaid;
  InfoEvent hidden;
  AdEvent<std::string, AdError, AdInfo> displayFailed;
  AdEvent<std::string, AdReward, AdInfo> receivedReward;  ///< rewarded ads only
};

// --- start-up ------------------------------------------------------------------------------------------
void SetInitializedHandler(std::function<void()> handler);  ///< called once, a frame after Initialize
void SetSdkKey(const std::string& key);
void SetUserId(const std::string& userId);
void Initialize();
bool isInitialized();

// --- banners and medium rectangles (created hidden; they load by themselves) -------------------------
void CreateBanner(const std::string& adUnitId, AdPosition position);
void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
void SetBannerWidth(const std::string& adUnitId, float width);  ///< canvas units of a 1280 x 720 screen
void ShowBanner(const std::string& adUnitId);
void HideBanner(const std::string& adUnitId);
void CreateMRec(const std::string& adUnitId, AdPosition position);
void ShowMRec(const std::string& adUnitId);
void HideMRec(const std::string& adUnitId);

// --- full-screen formats -------------------------------------------------------------------------------
void LoadInterstitial(const std::string& adUnitId);
bool IsInterstitialReady(const std::string& adUnitId);
void ShowInterstitial(const std::string& adUnitId);
void LoadRewarded(const std::string& adUnitId);
bool IsRewardedReady(const std::string& adUnitId);
void ShowRewarded(const std::string& adUnitId);
void LoadAppOpen(const std::string& adUnitId);
bool IsAppOpenReady(const std::string& adUnitId);
void ShowAppOpen(const std::string& adUnitId);

BannerEvents& BannerEventsOf();
BannerEvents& MRecEvents();
FullScreenEvents& InterstitialEvents();
FullScreenEvents& RewardedEvents();
FullScreenEvents& AppOpenEvents();

// --- what is on the screen (the overlay, tests, scenario checks) ------------------------------------
struct Placement {
  std::string adUnitId;
  Format format = Format::Banner;
  AdPosition position = AdPosition::BottomCenter;
  float width = 0.0f;  ///< 0: the format's own width
  Color background{0.0f, 0.0f, 0.0f, 0.0f};
  std::string creative;
};
// Banners and medium rectangles that are shown and loaded.
std::vector<Placement> VisibleBanners();
// The full-screen ad on the screen, if any.
bool fullScreenShowing();
const Placement& fullScreenAd();
// The full-screen ad's close control: hides it (a rewarded ad pays out first) and raises its hidden event.
void CloseFullScreen();
// Every show that reached the screen, oldest first.
struct ShowRecord {
  std::string adUnitId;
  Format format = Format::Banner;
  std::string creative;
};
const std::vector<ShowRecord>& ShowHistory();

// --- the local network's behaviour -------------------------------------------------------------------
struct NetworkSettings {
  float latencySeconds = 0.5f;  ///< host seconds from a load request to its answer, >= 0
  float failShare = 0.0f;       ///< share of loads that fail with no fill, 0..1
  std::uint64_t seed = 1;       ///< which loads fail, and which creative is served
  std::string rewardLabel = "Coins";
  int rewardAmount = 10;
};
// Reads the "ads" object of content/app_settings.json (absent: the defaults); a bad value gets one
// error line and its default.
NetworkSettings ReadNetworkSettings();
// Forgets every unit, handler, pending answer and record, and applies the settings.
void ResetNetwork(const NetworkSettings& settings);
const NetworkSettings& networkSettings();
// Changes how later loads are answered, keeping everything else (the seed is not re-applied).
void SetNetworkSettings(const NetworkSettings& settings);
// Advances the network by host time and delivers due answers and queued events (the service calls it
// once per frame).
void Tick(float unscaledSeconds);

}  // namespace Ads
}  // namespace peek
