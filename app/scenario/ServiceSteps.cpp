// Scenario steps that look at the local services the game reports to:
//   {"do": "expect_analytics", "event": "login", "count": 1}   events of that name recorded this run
//   {"do": "expect_ad_shows", "format": "interstitial", "count": 2}   full-screen or docked ads that reached the screen
#include "app/scenario/StepRegistry.h"
#include "platform/ads/AdNetwork.h"
#include "platform/analytics/Analytics.h"

namespace peek::scenario {

namespace {

using json = nlohmann::json;

bool ReadNameAndCount(const json& step, const char* key, std::string& name, int& count, std::string* message) {
  auto n = step.find(key);
  auto c = step.find("count");
  if (n == step.end() || !n->is_string()) {
    *message = std::string("\"") + key + "\" must be a string";
    return false;
  }
  if (c == step.end() || !c->is_number_integer() || c->get<int>() < 0) {
    *message = "\"count\" must be a whole number >= 0";
    return false;
  }
  name = n->get<std::string>();
  count = c->get<int>();
  return true;
}

bool ExpectAnalytics(const json& step, StepContext&, std::string* message) {
  std::string name;
  int count = 0;
  if (!ReadNameAndCount(step, "event", name, count, message)) return false;
  const int seen = Analytics::CountEvents(name);
  if (seen == count) return true;
  *message = "analytics event \"" + name + "\" recorded " + std::to_string(seen) + " times, expected " +
             std::to_string(count);
  return false;
}

bool ExpectAdShows(const json& step, StepContext&, std::string* message) {
  std::string format;
  int count = 0;
  if (!ReadNameAndCount(step, "format", format, count, message)) return false;
  int seen = 0;
  for (const auto& r : Ads::ShowHistory()) seen += format == Ads::FormatName(r.format);
  if (seen == count) return true;
  *message = "\"" + format + "\" ads shown " + std::to_string(seen) + " times, expected " + std::to_string(count);
  return false;
}

}  // namespace

void RegisterServiceSteps() {
  RegisterStep("expect_analytics", ExpectAnalytics);
  RegisterStep("expect_ad_shows", ExpectAdShows);
}

}  // namespace peek::scenario
