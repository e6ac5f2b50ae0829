// Service start-up in dependency order; shutdown in reverse.
#include "platform/Platform.h"

#include "platform/ads/AdsModule.h"
#include "platform/analytics/AnalyticsModule.h"
#include "platform/anim/AnimationModule.h"
#include "platform/app/AppServicesModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/nav/NavigationModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"

namespace peek {

namespace {
bool g_started = false;
}

bool InitPlatform(const PlatformOptions& options, std::string* error) {
  // A second start first takes the running services down, so none is initialised twice.
  if (g_started) ShutdownPlatform();
  // Set before the services start, so that ShutdownPlatform also does its work after a failed
  // start.
  g_started = true;
  // The chain stops at the first service that fails, and the later ones are not started.
  return InitAppServices(options, error) && InitInput(options, error) && InitPhysics(options, error) &&
         InitNavigation(options, error) && InitAnimation(options, error) && InitAudio(options, error) &&
         InitRender(options, error) && InitUi(options, error) &&
         InitAds(options, error) && InitAnalytics(options, error);
}

void ShutdownPlatform() {
  // Makes a repeated shutdown, or one without a start, do nothing. After a partial start all the
  // calls below still run, so each must cope with a service that was not started.
  if (!g_started) return;
  g_started = false;
  ShutdownAnalytics();
  ShutdownAds();
  ShutdownUi();
  ShutdownRender();
  ShutdownAudio();
  ShutdownAnimation();
  ShutdownNavigation();
  ShutdownPhysics();
  ShutdownInput();
  ShutdownAppServices();
}

}  // namespace peek
