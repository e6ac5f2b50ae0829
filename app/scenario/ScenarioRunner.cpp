// Runs scenario scripts: validates every step first, then plays them in order and reports each.
#include "app/scenario/ScenarioRunner.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/scenario/StepRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/JsonText.h"

namespace peek::scenario {

namespace {
// Plays a JSON script against the world and builds a JSON report of each step played.
// RunScriptFile reads and parses the file, RunScript checks the settings and steps and then calls
// the registered handlers in order, and the report goes to a file or standard output. Validation
// comes before the first step, so an unknown step name near the end stops the script before
// anything is played. All handlers of a run share one StepContext, through which they advance
// frames and add keys to the report.
constexpr double kMinFrameTime = 0.0001;  ///< seconds, as the --frame-time option allows

void RegisterAllSteps() {
  // The handler table lives as long as the process, so later calls of RunScript reuse the first
  // registration.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreSteps();
  RegisterInputSteps();
  RegisterUiSteps();
  RegisterMessageSteps();
  RegisterMouseSteps();
  RegisterAutoplaySteps();
  RegisterServiceSteps();
}

// Checks only that each entry is an object with a known "do"; the handlers check their own keys
// when they run. Step numbers in these messages count from 0 in the script's own list.
bool ValidateSteps(const nlohmann::json& steps, std::string* message) {
  if (!steps.is_array()) {
    *message = "\"steps\" must be a list of step objects";
    return false;
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto& s = steps[i];
    std::string where = "step " + std::to_string(i);
    if (!s.is_object()) {
      *message = where + ": expected an object";
      return false;
    }
    auto d = s.find("do");
    if (d == s.end() || !d->is_string()) {
      *message = where + ": missing \"do\"";
      return false;
    }
    if (!FindStep(d->get<std::string>())) {
      *message = where + ": unknown step \"" + d->get<std::string>() + "\"";
      return false;
    }
  }
  return true;
}
}  // namespace

int RunScript(const nlohmann::json& script, const std::string& name, const HostOptions& options,
              nlohmann::json& report) {
  RegisterAllSteps();
  report = nlohmann::json::object();
  report["script"] = name;
  if (!script.is_array() && !script.is_object()) {
    report["passed"] = false;
    report["error"] = "a script must be a list of steps or an object with \"steps\"";
    return kMalformed;
  }
  // An object without "steps" yields null here, which ValidateSteps refuses because it is not a
  // list.
  nlohmann::json steps = script.is_array() ? script : script.value("steps", nlohmann::json());
  std::string message;
  StepContext ctx;
  ctx.frameSeconds = options.frameTime;
  if (script.is_object()) {
    if (auto ft = script.find("frame_time"); ft != script.end()) {
      // The same range as --frame-time: below it a long "seconds" step would need more frames than a count holds.
      if (!ft->is_number() || !(ft->get<double>() >= kMinFrameTime && ft->get<double>() <= 1.0)) {
        report["passed"] = false;
        report["error"] = "\"frame_time\" must be a number in [0.0001, 1]";
        return kMalformed;
      }
      ctx.frameSeconds = static_cast<float>(ft->get<double>());
    }
    if (auto seed = script.find("seed"); seed != script.end()) {
      if (!seed->is_number_unsigned()) {
        report["passed"] = false;
        report["error"] = "\"seed\" must be a non-negative integer";
        return kMalformed;
      }
      Random::Seed(seed->get<std::uint64_t>());
    }
  }
  if (!ValidateSteps(steps, &message)) {
    report["passed"] = false;
    report["error"] = message;
    return kMalformed;
  }
  World& world = World::Get();
  std::uint64_t startFrame = world.clock().frameCount;
  // ctx is captured by reference, so a beforeFrame set or cleared by one step takes effect in the
  // frames of later ones. The function must not outlive this call, because ctx is a local.
  ctx.advance = [&world, &ctx](int frames) {
    for (int i = 0; i < frames; ++i) {
      if (ctx.beforeFrame) ctx.beforeFrame(ctx.frameSeconds);
      world.Step(ctx.frameSeconds);
    }
  };
  if (script.is_object() && script.contains("scene")) {
    nlohmann::json load = {{"do", "load"}, {"scene", script["scene"]}};
    // The load step goes in after validation and takes index 0 in the report, so the script's own
    // first step is then reported as 1.
    steps.insert(steps.begin(), load);
  }

  nlohmann::json results = nlohmann::json::array();
  int failures = 0;
  int code = kPassed;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto& step = steps[i];
    const std::string kind = step["do"].get<std::string>();
    std::string msg;
    bool ok = false;
    ctx.reported = nlohmann::json::object();
#if defined(__cpp_exceptions)  // the browser build, which runs no scripts, has no exceptions
    try {
#endif
      // FindStep cannot return null for a step that ValidateSteps accepted, so the result is
      // dereferenced directly.
      ok = (*FindStep(kind))(step, ctx, &msg);
#if defined(__cpp_exceptions)
    } catch (const nlohmann::json::exception& e) {
      // A value of the wrong kind that a step read without checking: the script is wrong, not the game.
      std::string what = e.what();
      // Drops the library's leading tag: "[json.exception.type_error.302] type must be string"
      // becomes "type must be string".
      if (auto end = what.find("] "); what.front() == '[' && end != std::string::npos) what.erase(0, end + 2);
      msg = "malformed: a value has the wrong type (" + what + ")";
    }
#endif
    nlohmann::json r = {{"index", i}, {"do", kind}, {"ok", ok}};
    for (const auto& [key, value] : ctx.reported.items()) r[key] = value;
    if (!msg.empty()) r["message"] = msg;
    results.push_back(r);
    if (!ok) {
      ++failures;
      // The start of the message alone separates a faulty script (exit code 2) from a failed
      // expectation (1), so handlers must keep the "malformed:" prefix exact.
      code = msg.rfind("malformed:", 0) == 0 ? kMalformed : kFailed;
      Log::Error("scenario step " + std::to_string(i) + " (" + kind + ") failed: " + msg);
      auto cont = step.find("continue_on_failure");
      // A failure ends the run unless that same step sets "continue_on_failure" to true; a value
      // that is not a boolean counts as unset. Steps after the break do not appear in the report.
      if (cont == step.end() || !cont->is_boolean() || !cont->get<bool>()) break;
    }
  }
  report["passed"] = failures == 0;
  report["failures"] = failures;
  report["steps"] = results;
  // Counted from the start of this script, whereas "gameTime" is the world clock's own time.
  report["frames"] = world.clock().frameCount - startFrame;
  report["gameTime"] = world.clock().time;
  report["scene"] = world.activeSceneName();
  return code;
}

int RunScriptFile(const std::string& path, const HostOptions& options) {
  nlohmann::json report;
  int code;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report = {{"script", path}, {"passed", false}, {"error", "cannot open the script file"}};
    code = kMalformed;
  } else {
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json script;
    std::string problem;
    if (ParseJsonText(buffer.str(), script, &problem)) {
      code = RunScript(script, path, options, report);
    } else {
      report = {{"script", path}, {"passed", false}, {"error", problem}};
      code = kMalformed;
    }
  }
  // File names and stored strings need not be UTF-8: the report shows such bytes as U+FFFD.
  constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
  if (report.contains("error")) Log::Error("scenario " + path + ": " + report["error"].get<std::string>());
  // With the default error handler, dump would throw on bytes that are not UTF-8 and no report
  // would be written.
  std::string text = report.dump(2, ' ', false, kReplace);
  if (options.reportPath.empty()) {
    std::printf("%s\n", text.c_str());
  } else {
    std::ofstream out(options.reportPath);
    out << text << "\n";
    // Closing flushes the buffer, so a write error that shows only then is still seen by the test
    // below. An unwritable report returns kMalformed even if every step passed.
    out.close();
    if (!out) {
      Log::Error("scenario report: cannot write " + options.reportPath);
      return kMalformed;
    }
  }
  return code;
}

}  // namespace peek::scenario
