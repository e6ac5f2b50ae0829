// The local test network behind the ad API: every load is answered after a simulated latency, a seeded
// share of them fails with no fill, and a filled load serves one of the creatives listed in
// content/ads/creatives.json. Answers and events wait in a queue that the frame drains on the main
// thread, so handlers never run inside the call that caused them.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"

namespace peek::Ads {

namespace {

constexpr float kBannerRetrySeconds = 10.0f;  // a banner that got no fill asks again by itself

// One ad unit, kept until the network is reset. Position, width, background and wantVisible matter
// to banners and medium rectangles. Those stay ready once loaded, whereas a full-screen ad gives
// up its readiness when shown.
struct Unit {
  Format format = Format::Banner;
  std::string id;
  AdPosition position = AdPosition::BottomCenter;
  float width = 0.0f;
  Color background{0.0f, 0.0f, 0.0f, 0.0f};
  bool wantVisible = false;
  bool loading = false;
  bool ready = false;  ///< banners: loaded; full-screen ads: loaded and not shown yet
  std::string creative;
};

// A load waiting for its answer. The due time is on the State::now clock, and the key is looked up
// again when the answer comes.
struct PendingLoad {
  double due = 0.0;
  std::string key;
};

// Everything the network remembers, handlers and queued events included, sits in this one struct
// so that ResetNetwork can replace it in a single assignment.
struct State {
  NetworkSettings settings;
  std::mt19937_64 rng{1};
  double now = 0.0;
  std::function<void()> initHandler;
  bool initRequested = false;
  bool initialized = false;
  std::string sdkKey, userId;
  std::map<std::string, Unit> units;  // by format and id
  std::vector<PendingLoad> pending;
  std::vector<std::function<void()>> queue;
  BannerEvents banner, mrec;
  FullScreenEvents interstitial, rewarded, appOpen;
  bool fsShowing = false;
  Placement fs;
  std::vector<ShowRecord> history;
  // Indexed by the Format value, so a further format needs a longer array.
  bool warnedNoUnit[5] = {};
  bool creativesRead = false;
  std::map<Format, std::vector<std::string>> creatives;
};

State& S() {
  static State s;
  return s;
}

// The format is part of the key, so one id can serve two formats: "banner:x" and "mrec:x" are
// separate units.
std::string KeyOf(Format f, const std::string& id) { return std::string(FormatName(f)) + ":" + id; }

AdInfo InfoOf(const Unit& u) { return AdInfo{u.id, u.format, u.creative}; }

void ReadCreatives() {
  State& s = S();
  if (s.creativesRead) return;
  // Set before the read, so a missing or broken file is tried and reported once, not at every
  // filled load.
  s.creativesRead = true;
  nlohmann::json j;
  std::string error;
  if (!Content::ReadJson("ads/creatives.json", j, &error)) {
    Log::Warning("ads: " + error + " (ads are drawn without pictures)");
    return;
  }
  for (Format f : {Format::Banner, Format::MRec, Format::Interstitial, Format::Rewarded, Format::AppOpen}) {
    auto it = j.find(FormatName(f));
    if (it == j.end()) continue;
    if (!it->is_array()) {
      Log::Error(std::string("ads: ads/creatives.json: /") + FormatName(f) + ": expected a list of picture names");
      continue;
    }
    for (const auto& name : *it)
      if (name.is_string() && name.get<std::string>().find("..") == std::string::npos)
        s.creatives[f].push_back(name.get<std::string>());
  }
}

// Picks at random with the network's generator. An empty name means no picture is listed; the load
// still counts as filled. The empty check also keeps size() - 1 from wrapping round.
std::string PickCreative(Format f) {
  ReadCreatives();
  auto it = S().creatives.find(f);
  if (it == S().creatives.end() || it->second.empty()) return "";
  std::uniform_int_distribution<std::size_t> pick(0, it->second.size() - 1);
  return it->second[pick(S().rng)];
}

Unit* Find(Format f, const std::string& id) {
  auto it = S().units.find(KeyOf(f, id));
  return it == S().units.end() ? nullptr : &it->second;
}

// Creates the unit if needed and leaves its other settings as they were. The reference survives
// later insertions, because map nodes do not move.
Unit& Ensure(Format f, const std::string& id) {
  Unit& u = S().units[KeyOf(f, id)];
  u.format = f;
  u.id = id;
  return u;
}

BannerEvents& BannerSet(Format f) { return f == Format::MRec ? S().mrec : S().banner; }
FullScreenEvents& FullScreenSet(Format f) {
  return f == Format::Rewarded ? S().rewarded : f == Format::AppOpen ? S().appOpen : S().interstitial;
}
bool IsBannerFormat(Format f) { return f == Format::Banner || f == Format::MRec; }

// Queues an event for the next drain in Tick. The lambdas capture copies, since the unit may have
// changed by the time they run.
void Post(std::function<void()> event) { S().queue.push_back(std::move(event)); }

void StartLoad(Format f, const std::string& id) {
  if (id.empty()) {
    if (!S().warnedNoUnit[static_cast<int>(f)])
      Log::Warning(std::string("ads: ") + FormatName(f) + " load without an ad unit id ignored");
    S().warnedNoUnit[static_cast<int>(f)] = true;
    return;
  }
  Unit& u = Ensure(f, id);
  // A full-screen ad that is already loaded gets no second load and no new event. A loaded banner
  // may load again, and stays visible with its old creative meanwhile.
  if (u.loading || (u.ready && !IsBannerFormat(f))) return;  // one answer per request in flight
  u.loading = true;
  // With the clock at 12.0 and a latency of 0.5 the answer is due at 12.5. Even with zero latency
  // it waits for a Tick.
  S().pending.push_back({S().now + std::max(0.0f, S().settings.latencySeconds), KeyOf(f, id)});
}

void Answer(const std::string& key) {
  auto it = S().units.find(key);
  if (it == S().units.end() || !it->second.loading) return;
  Unit& u = it->second;
  u.loading = false;
  std::uniform_real_distribution<float> roll(0.0f, 1.0f);
  // With a failShare of 0.25, a roll of 0.1 fails and a roll of 0.25 fills; a share of 0 fills
  // every load.
  const bool fill = roll(S().rng) >= S().settings.failShare;
  const std::string id = u.id;
  const Format f = u.format;
  if (!fill) {
    const AdError error{kNoFill, "no fill"};
    if (IsBannerFormat(f)) {
      Post([f, id, error] { BannerSet(f).loadFailed.Raise(id, error); });
      // The banner counts as loading again while its retry waits, so a StartLoad in between adds
      // no second request. A full-screen unit stays idle after a failure until the game asks
      // again.
      u.loading = true;
      S().pending.push_back({S().now + kBannerRetrySeconds, key});
    } else {
      Post([f, id, error] { FullScreenSet(f).loadFailed.Raise(id, error); });
    }
    return;
  }
  u.ready = true;
  u.creative = PickCreative(f);
  // Records the showing of a banner that was wanted before it loaded; SetBannerVisible records the
  // opposite order.
  if (IsBannerFormat(f) && u.wantVisible) S().history.push_back({u.id, f, u.creative});
  const AdInfo info = InfoOf(u);
  if (IsBannerFormat(f)) Post([f, id, info] { BannerSet(f).loaded.Raise(id, info); });
  else Post([f, id, info] { FullScreenSet(f).loaded.Raise(id, info); });
}

bool IsReady(Format f, const std::string& id) {
  const Unit* u = Find(f, id);
  return u && u->ready;
}

void ShowFullScreen(Format f, const std::string& id) {
  Unit* u = Find(f, id);
  const AdInfo info = u ? InfoOf(*u) : AdInfo{id, f, ""};
  // A refusal leaves the state untouched and is reported as an event. An ad already on screen
  // takes precedence as the reason, even if this unit is not ready either.
  if (S().fsShowing || !u || !u->ready) {
    const AdError error = S().fsShowing ? AdError{kAlreadyShowing, "another full-screen ad is showing"}
                                        : AdError{kNotReady, "no ad is ready"};
    Post([f, id, error, info] { FullScreenSet(f).displayFailed.Raise(id, error, info); });
    return;
  }
  // Showing uses up the ad. Clearing the flag also lets StartLoad accept a request for the next
  // one while this one is still on screen.
  u->ready = false;
  // Takes effect at once, ahead of the displayed event, so a second show in the same frame is
  // refused.
  S().fsShowing = true;
  S().fs = Placement{id, f, AdPosition::Centered, 0.0f, Color{0, 0, 0, 1}, u->creative};
  S().history.push_back({id, f, u->creative});
  Log::Info(std::string("ads: showing ") + FormatName(f) + " \"" + id + "\"");
  Post([f, id, info] {
    FullScreenSet(f).displayed.Raise(id, info);
    FullScreenSet(f).revenuePaid.Raise(id, info);
  });
}

void CreateBannerUnit(Format f, const std::string& id, AdPosition position) {
  if (id.empty()) {
    Log::Warning(std::string("ads: ") + FormatName(f) + " without an ad unit id ignored");
    return;
  }
  // Ensure may find a unit that an earlier show made, in which case its wantVisible is kept.
  Unit& u = Ensure(f, id);
  u.position = position;
  StartLoad(f, id);
}

// A show asked for before the unit is created (the menu starts before the network is ready) is kept and
// takes effect once the unit is created and loaded.
void SetBannerVisible(Format f, const std::string& id, bool visible) {
  if (id.empty()) return;
  Unit& u = Ensure(f, id);
  // Counts only the change from hidden to visible of a loaded banner, so repeated shows add
  // nothing to the history.
  if (visible && !u.wantVisible && u.ready) S().history.push_back({id, f, u.creative});
  u.wantVisible = visible;
}

}  // namespace

// These names are also the prefixes of unit keys and the field names looked up in creatives.json,
// so changing one affects more than messages.
const char* FormatName(Format f) {
  switch (f) {
    case Format::Banner: return "banner";
    case Format::MRec: return "mrec";
    case Format::Interstitial: return "interstitial";
    case Format::Rewarded: return "rewarded";
    case Format::AppOpen: return "app-open";
  }
  return "?";
}

void SetInitializedHandler(std::function<void()> handler) { S().initHandler = std::move(handler); }
void SetSdkKey(const std::string& key) { S().sdkKey = key; }
void SetUserId(const std::string& userId) { S().userId = userId; }
// Leaves a request that the next Tick completes. The handler should be set before that Tick, as
// one set later is not called.
void Initialize() {
  if (S().sdkKey.empty()) Log::Warning("ads: no SDK key set; the local test network serves test ads anyway");
  S().initRequested = true;
}
bool isInitialized() { return S().initialized; }

void CreateBanner(const std::string& id, AdPosition position) { CreateBannerUnit(Format::Banner, id, position); }
void SetBannerBackgroundColor(const std::string& id, Color color) {
  if (Unit* u = Find(Format::Banner, id)) u->background = color;
}
// Has no effect until the unit exists. Negative widths become 0, which the overlay takes as the
// standard width.
void SetBannerWidth(const std::string& id, float width) {
  if (Unit* u = Find(Format::Banner, id)) u->width = std::max(0.0f, width);
}
void ShowBanner(const std::string& id) { SetBannerVisible(Format::Banner, id, true); }
void HideBanner(const std::string& id) { SetBannerVisible(Format::Banner, id, false); }
void CreateMRec(const std::string& id, AdPosition position) { CreateBannerUnit(Format::MRec, id, position); }
void ShowMRec(const std::string& id) { SetBannerVisible(Format::MRec, id, true); }
void HideMRec(const std::string& id) { SetBannerVisible(Format::MRec, id, false); }

void LoadInterstitial(const std::string& id) { StartLoad(Format::Interstitial, id); }
bool IsInterstitialReady(const std::string& id) { return IsReady(Format::Interstitial, id); }
void ShowInterstitial(const std::string& id) { ShowFullScreen(Format::Interstitial, id); }
void LoadRewarded(const std::string& id) { StartLoad(Format::Rewarded, id); }
bool IsRewardedReady(const std::string& id) { return IsReady(Format::Rewarded, id); }
void ShowRewarded(const std::string& id) { ShowFullScreen(Format::Rewarded, id); }
void LoadAppOpen(const std::string& id) { StartLoad(Format::AppOpen, id); }
bool IsAppOpenReady(const std::string& id) { return IsReady(Format::AppOpen, id); }
void ShowAppOpen(const std::string& id) { ShowFullScreen(Format::AppOpen, id); }

BannerEvents& BannerEventsOf() { return S().banner; }
BannerEvents& MRecEvents() { return S().mrec; }
FullScreenEvents& InterstitialEvents() { return S().interstitial; }
FullScreenEvents& RewardedEvents() { return S().rewarded; }
FullScreenEvents& AppOpenEvents() { return S().appOpen; }

std::vector<Placement> VisibleBanners() {
  std::vector<Placement> out;
  for (const auto& [key, u] : S().units)
    if (IsBannerFormat(u.format) && u.wantVisible && u.ready)
      out.push_back(Placement{u.id, u.format, u.position, u.width, u.background, u.creative});
  return out;
}

bool fullScreenShowing() { return S().fsShowing; }
// Refers to live state: it still holds the last ad after closing and changes with the next show.
const Placement& fullScreenAd() { return S().fs; }

void CloseFullScreen() {
  State& s = S();
  // A second close does nothing, so one showing cannot pay its reward twice.
  if (!s.fsShowing) return;
  s.fsShowing = false;
  const Placement closed = s.fs;
  const AdInfo info{closed.adUnitId, closed.format, closed.creative};
  const std::string id = closed.adUnitId;
  const Format f = closed.format;
  // Closing is what earns the reward; no viewing time is measured. It is queued ahead of the
  // hidden event, so reward handlers run first.
  if (f == Format::Rewarded) {
    const AdReward reward{s.settings.rewardLabel, s.settings.rewardAmount};
    Post([id, reward, info] { S().rewarded.receivedReward.Raise(id, reward, info); });
  }
  Post([f, id, info] { FullScreenSet(f).hidden.Raise(id, info); });
}

const std::vector<ShowRecord>& ShowHistory() { return S().history; }

// Checks each setting on its own: a bad value is logged and keeps its default while the others
// still apply.
NetworkSettings ReadNetworkSettings() {
  NetworkSettings out;
  nlohmann::json j;
  std::string error;
  if (!Content::ReadJson("app_settings.json", j, &error)) return out;
  auto ads = j.find("ads");
  if (ads == j.end()) return out;
  auto bad = [](const std::string& what) {
    Log::Error("application settings: app_settings.json: /ads/" + what + " (default used)");
  };
  if (!ads->is_object()) {
    Log::Error("application settings: app_settings.json: /ads: expected an object (defaults used)");
    return out;
  }
  if (auto it = ads->find("latencySeconds"); it != ads->end()) {
    if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 600.0) out.latencySeconds = it->get<float>();
    else bad("latencySeconds: expected seconds from 0 to 600");
  }
  if (auto it = ads->find("failShare"); it != ads->end()) {
    if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 1.0) out.failShare = it->get<float>();
    else bad("failShare: expected a share from 0 to 1");
  }
  if (auto it = ads->find("seed"); it != ads->end()) {
    // Accepts 5 but refuses -5 and 5.0, as JSON numbers with a sign or a fraction are not read as
    // unsigned.
    if (it->is_number_unsigned()) out.seed = it->get<std::uint64_t>();
    else bad("seed: expected a whole number >= 0");
  }
  if (auto it = ads->find("rewardLabel"); it != ads->end()) {
    if (it->is_string()) out.rewardLabel = it->get<std::string>();
    else bad("rewardLabel: expected a string");
  }
  if (auto it = ads->find("rewardAmount"); it != ads->end()) {
    if (it->is_number_integer()) out.rewardAmount = it->get<int>();
    else bad("rewardAmount: expected a whole number");
  }
  return out;
}

void ResetNetwork(const NetworkSettings& settings) {
  State& s = S();
  // Drops units, pending loads, undelivered events and registered handlers too, so callers have to
  // register again afterwards.
  s = State{};
  s.settings = settings;
  s.settings.failShare = std::clamp(s.settings.failShare, 0.0f, 1.0f);
  s.rng.seed(settings.seed);
}

const NetworkSettings& networkSettings() { return S().settings; }

// Swaps settings on a running network. Loads in flight keep their due time but meet the new
// failShare, and a new seed does not restart the generator.
void SetNetworkSettings(const NetworkSettings& settings) {
  S().settings = settings;
  S().settings.failShare = std::clamp(settings.failShare, 0.0f, 1.0f);
}

void Tick(float unscaledSeconds) {
  State& s = S();
  // The clock moves only here and never backwards.
  s.now += std::max(0.0f, unscaledSeconds);
  if (s.initRequested && !s.initialized) {
    s.initialized = true;
    if (s.initHandler) Post(s.initHandler);
  }
  // Answers in request order; a retry queued while answering waits for a later frame.
  std::vector<PendingLoad> due;
  // Due entries are taken out before any is answered, because Answer can append a retry to
  // s.pending, which would invalidate these iterators.
  for (auto it = s.pending.begin(); it != s.pending.end();) {
    if (it->due <= s.now) {
      due.push_back(*it);
      it = s.pending.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& p : due) Answer(p.key);
  std::vector<std::function<void()>> events;
  // Handlers may cause new events. Those land in the emptied queue and run at the next Tick, so
  // the loop walks a list that cannot change.
  events.swap(s.queue);
  for (const auto& e : events) e();
}

}  // namespace peek::Ads
