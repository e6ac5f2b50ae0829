// Scenario steps by name. The runner owns the core steps; input and interface steps register here too.
// A step handler reads its JSON object and returns false with a one-line message when it fails.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace peek::scenario {

struct StepContext {
  float frameSeconds = 1.0f / 60.0f;  ///< fixed frame time of the run
  // Advances the world by whole frames (input, if any was queued by a step, is consumed by the first).
  std::function<void(int frames)> advance;
  // Runs before each frame that advance steps, with the frame time: the bot, while a script lets it play.
  std::function<void(float frameSeconds)> beforeFrame;
  // Keys a step adds to its entry of the report (a called method's "returned" value); emptied before each step.
  nlohmann::json reported = nlohmann::json::object();
};

using StepHandler = std::function<bool(const nlohmann::json& step, StepContext& ctx, std::string* message)>;

void RegisterStep(const std::string& name, StepHandler handler);
const StepHandler* FindStep(const std::string& name);

// Registration of the step families, called once by the runner.
void RegisterCoreSteps();
void RegisterPrefSteps();  // called by RegisterCoreSteps
void RegisterInputSteps();
void RegisterUiSteps();
void RegisterMessageSteps();
void RegisterMouseSteps();
void RegisterAutoplaySteps();
void RegisterServiceSteps();

}  // namespace peek::scenario
