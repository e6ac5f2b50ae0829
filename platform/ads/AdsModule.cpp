// The ad network's place in the frame: before the interface reads the pointer, so a full-screen ad that
// has just appeared already takes the touch that would have gone to the game.
#include "platform/ads/AdsModule.h"

#include <memory>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Service.h"
#include "platform/core/World.h"

namespace peek {

namespace {

class AdsService : public EngineService {
public:
  int Priority() const override { return 100; }  // after input (-100), before the interface (110)
  void OnSampleInput(float unscaledDelta) override {
    Ads::Tick(unscaledDelta);
    overlay_.Sync();
  }
  // Again before drawing, so an ad shown by this frame's game code is on this frame's picture.
  void OnRender() override { overlay_.Sync(); }

private:
  AdOverlay overlay_;
};

std::unique_ptr<AdsService> g_service;

}  // namespace

bool InitAds(const PlatformOptions&, std::string*) {
  Ads::ResetNetwork(Ads::ReadNetworkSettings());
  g_service = std::make_unique<AdsService>();
  World::Get().AddService(g_service.get());
  return true;
}

void ShutdownAds() {
  if (!g_service) return;
  World::Get().RemoveService(g_service.get());
  g_service.reset();
  Ads::ResetNetwork({});
}

}  // namespace peek
