// The analytics service's place in the frame, and its settings from content/app_settings.json.
#include "platform/analytics/AnalyticsModule.h"

#include <memory>

#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/Service.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"

namespace peek {

namespace {

// Plugs the analytics service into the frame and hands it its one setting. Start-up reads the
// forced-failure switch, resets the run with it and registers an object whose per-frame hook runs
// the continuations of dependency checks. Shutdown first blocks until the started checks have
// finished their work, then takes the object out of the world.
class AnalyticsService : public EngineService {
public:
  void OnSampleInput(float) override { Analytics::DeliverFinishedChecks(); }
};

std::unique_ptr<AnalyticsService> g_service;

// "analytics": {"failDependencyCheck": true} makes every dependency check fail (trying the failure path).
bool ReadForcedFailure() {
  nlohmann::json j;
  std::string error;
  if (!Content::ReadJson("app_settings.json", j, &error) || !j.is_object()) return false;
  auto a = j.find("analytics");
  if (a == j.end()) return false;
  if (!a->is_object()) {
    Log::Error("application settings: app_settings.json: /analytics: expected an object");
    return false;
  }
  auto f = a->find("failDependencyCheck");
  if (f == a->end()) return false;
  if (!f->is_boolean()) {
    Log::Error("application settings: app_settings.json: /analytics/failDependencyCheck: expected true or false");
    return false;
  }
  return f->get<bool>();
}

}  // namespace

bool InitAnalytics(const PlatformOptions&, std::string*) {
  // A missing or malformed setting reads as false, so bad settings never stop start-up.
  Analytics::ResetRun(ReadForcedFailure());
  g_service = std::make_unique<AnalyticsService>();
  World::Get().AddService(g_service.get());
  return true;
}

void ShutdownAnalytics() {
  Analytics::WaitForChecks();
  if (!g_service) return;
  // The world was given a raw pointer, so it must let go before the object is destroyed.
  World::Get().RemoveService(g_service.get());
  g_service.reset();
}

}  // namespace peek
