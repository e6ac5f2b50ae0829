// The scenario step that lets the autoplay bot play for the frames that follow, or stops it: a script can
// leave a level's fighting to the bot (which acts only through input, as a player does) and check outcomes.
#include <memory>
#include <string>

#include "app/host/Autoplay.h"
#include "app/scenario/StepRegistry.h"

namespace peek::scenario {

namespace {

// The bot of the running script, while one plays.
std::unique_ptr<AutoplayBot>& ScriptBot() {
  static std::unique_ptr<AutoplayBot> bot;
  return bot;
}

// {"do": "autoplay", "on": true}: the bot plays in every following frame until {"do": "autoplay", "on": false},
// which lifts the fingers it holds. "peek": false makes it the never-peeking bot, which stays hidden.
bool AutoplayStep(const nlohmann::json& step, StepContext& ctx, std::string* message) {
  auto on = step.find("on");
  if (on == step.end() || !on->is_boolean()) {
    *message = "malformed: \"on\" must be true or false";
    return false;
  }
  std::unique_ptr<AutoplayBot>& bot = ScriptBot();
  if (!on->get<bool>()) {
    if (bot) bot->Release();
    bot.reset();
    ctx.beforeFrame = nullptr;
    return true;
  }
  auto peekKey = step.find("peek");
  if (peekKey != step.end() && !peekKey->is_boolean()) {
    *message = "malformed: \"peek\" must be true or false";
    return false;
  }
  bot = std::make_unique<AutoplayBot>();
  bot->neverPeek = peekKey != step.end() && !peekKey->get<bool>();
  ctx.beforeFrame = [](float frameSeconds) {
    if (ScriptBot()) ScriptBot()->Tick(frameSeconds);
  };
  return true;
}

}  // namespace

void RegisterAutoplaySteps() { RegisterStep("autoplay", AutoplayStep); }

}  // namespace peek::scenario
