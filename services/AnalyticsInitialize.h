// Starts the analytics service when the application starts: checks its dependencies off the main thread,
// then switches collection on, sets two user properties and logs the login event. The first instance
// survives scene loads; a later one removes its own object but still completes its own start-up.
#pragma once

#include <string>

#include "platform/core/LiveInstance.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class AnalyticsInitialize : public peek::Component {
public:
  static peek::LiveInstance<AnalyticsInitialize> Instance;

  peek::Analytics::DependencyStatus dependencyStatus = peek::Analytics::DependencyStatus::UnavailableOther;
  bool analyticsInitialized = false;
  const peek::Analytics::App* app = nullptr;  ///< the service's application object, once the check passed

  void OnStart() override;
  void OnDestroy() override;

  void SetEvent(const std::string& EventName);
  void SetEventWithParam(const std::string& ScreenName, const std::string& EventName, int value);
  void AnalyticsLogin();
  void InitializeAnalytics();

  static void Describe(peek::TypeBuilder<AnalyticsInitialize>& t);

private:
  // The continuation of the dependency check. A duplicate's object is gone by the time it runs, so the
  // sequence does not need the component: it records on the component only while it is still there.
  static void OnDependencyCheck(peek::Ref<AnalyticsInitialize> self, peek::Analytics::DependencyStatus status);
  static void RunInitialize(AnalyticsInitialize* self);
};

template <> struct peek::EnumNames<peek::Analytics::DependencyStatus> {
  static constexpr const char* names[] = {"Available", "DisabledBySetting", "LogNotWritable", "LogFolderMissing",
                                          "Reserved4", "Reserved5",         "Reserved6",      "UnavailableOther"};
};
