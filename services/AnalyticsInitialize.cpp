// Analytics start-up and the two event operations.
#include "services/AnalyticsInitialize.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace peek;

// Runs analytics start-up as a chain: OnStart settles which instance stays and begins the
// dependency check, whose continuation on the main thread records the status and, if it is
// Available, runs the initialization. The component may be gone by then, so the chain carries a
// weak reference and works without it. The event methods pass straight to the service and do not
// check whether start-up has finished.
peek::LiveInstance<AnalyticsInitialize> AnalyticsInitialize::Instance;

void AnalyticsInitialize::Describe(TypeBuilder<AnalyticsInitialize>& t) {
  t.Field("dependencyStatus", &AnalyticsInitialize::dependencyStatus)
      .Field("analyticsInitialized", &AnalyticsInitialize::analyticsInitialized)
      .Method("SetEvent", &AnalyticsInitialize::SetEvent)
      .Method("AnalyticsLogin", &AnalyticsInitialize::AnalyticsLogin)
      .Method("InitializeAnalytics", &AnalyticsInitialize::InitializeAnalytics);
}

void AnalyticsInitialize::OnStart() {
  if (!Instance.Get()) {
    Instance = this;
    World::Get().KeepAcrossLoads(&owner());
  } else if (Instance != this) {
    // There is no return here, so a duplicate also goes on to start its own check.
    World::Get().Destroy(&owner());
  }
  Ref<AnalyticsInitialize> self(this);
  Analytics::CheckDependenciesAsync()->ThenOnMainThread(
      [self](Analytics::DependencyStatus status) { OnDependencyCheck(self, status); });
}

void AnalyticsInitialize::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AnalyticsInitialize::OnDependencyCheck(Ref<AnalyticsInitialize> self, Analytics::DependencyStatus status) {
  AnalyticsInitialize* live = self.Get();
  // The status is recorded before the test below, so a failed check can still be read from the
  // component.
  if (live) live->dependencyStatus = status;
  if (status != Analytics::DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve all analytics dependencies: ") + Analytics::StatusName(status));
    return;
  }
  if (live) live->app = Analytics::DefaultApp();
  RunInitialize(live);
}

// Runs the same steps without the dependency check, and leaves app and dependencyStatus as they
// are.
void AnalyticsInitialize::InitializeAnalytics() { RunInitialize(this); }

// Accepts null, in which case only the flag is skipped. Collection is switched on before the login
// event is logged; each run logs one more login.
void AnalyticsInitialize::RunInitialize(AnalyticsInitialize* self) {
  Analytics::SetUserProperty(Analytics::kAdPersonalizationProperty, "true");
  Log::Info("Enabling data collection.");
  Analytics::SetCollectionEnabled(true);
  Log::Info("Set user properties.");
  Analytics::SetUserProperty(Analytics::kSignUpMethodProperty, "Google");
  if (self) self->analyticsInitialized = true;
  Log::Info("Logging a login event.");
  Analytics::LogEvent(Analytics::kLoginEvent);
}

void AnalyticsInitialize::AnalyticsLogin() {
  Log::Info("Logging a login event.");
  Analytics::LogEvent(Analytics::kLoginEvent);
}

void AnalyticsInitialize::SetEvent(const std::string& EventName) { Analytics::LogEvent(EventName); }

void AnalyticsInitialize::SetEventWithParam(const std::string& ScreenName, const std::string& EventName, int value) {
  Analytics::LogEvent(ScreenName, EventName, value);
}
