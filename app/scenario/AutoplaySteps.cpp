// The scenario step that lets the autoplay bot play for the frames that follow, or stops it: a script can
// leave a level's fighting to the bot (which acts only through input, as a player does) and check outcomes.
#include <memory>
#include <string>

#include "app/host/Autoplay.h"
#include "app/scenario/StepRegistry.h"

namespace peek::scenario {

namespace {

// {"do": "autoplay", "on": true}: the bot plays in every following frame until {"do": "autoplay", "on": false}.
bool AutoplayStep(const nlohmann::json& step, StepContext& ctx, std::string* message) {
  auto on = step.find("on");
  if (on == step.end() || !on->is_boolean()) {
    *message = "malformed: \"on\" must be true or false";
    return false;
  }
  if (!on->get<bool>()) {
    ctx.beforeFrame = nullptr;
    return true;
  }
  auto bot = std::make_shared<AutoplayBot>();
  ctx.beforeFrame = [bot](float frameSeconds) { bot->Tick(frameSeconds); };
  return true;
}

}  // namespace

void RegisterAutoplaySteps() { RegisterStep("autoplay", AutoplayStep); }

}  // namespace peek::scenario
