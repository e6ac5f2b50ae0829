// Core scenario steps: loading scenes, advancing time, calling methods, reading and setting fields,
// expectations on fields, activity and log lines (the stored-preference steps are in PrefSteps.cpp).
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "app/scenario/Conditions.h"
#include "app/scenario/StepHelpers.h"
#include "app/scenario/StepRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace peek::scenario {

namespace {
using nlohmann::json;

// Longest stretch one step may advance, as for the --seconds option. [s]
constexpr double kMaxStepSeconds = 1.0e7;

// Most frames one step may run: about 19 days at 60 frames a second.
constexpr long long kMaxStepFrames = 100000000;

// Whole frames covering `seconds`; false when that is more than one step may run.
bool FramesFor(double seconds, float frameSeconds, int* frames, std::string* message) {
  const double n = std::ceil(seconds / frameSeconds - 1e-6);
  if (!(n >= 0.0 && n <= static_cast<double>(kMaxStepFrames)))
    return Malformed(message, "that many seconds need more than " + std::to_string(kMaxStepFrames) +
                                  " frames at a frame time of " + std::to_string(frameSeconds) + " s");
  *frames = static_cast<int>(n);
  return true;
}

const FieldInfo* FindField(Component& c, const json& step, std::string* message) {
  std::string name;
  if (!RequireString(step, "field", name, message)) return nullptr;
  const FieldInfo* f = c.typeInfo()->FindField(name);
  if (!f) *message = c.typeInfo()->name + " has no field \"" + name + "\"";
  return f;
}

// Highest time scale a script may set.
constexpr double kMaxTimeScale = 100.0;

bool ReadArg(const json& step, const MethodInfo& m, std::unique_ptr<std::any>& arg, std::string* message) {
  if (!step.contains("arg")) return true;
  arg = std::make_unique<std::any>();
  if (!m.argFromJson(step["arg"], *arg)) return Malformed(message, "\"arg\" does not fit " + m.argType);
  return true;
}

// {"do": "load", "scene": "menu"} loads a scene now.
bool LoadSceneStep(const json& step, StepContext&, std::string* message) {
  std::string scene;
  if (!RequireString(step, "scene", scene, message)) return false;
  if (!World::Get().LoadSceneNow(scene)) {
    *message = "scene \"" + scene + "\" did not load";
    return false;
  }
  return true;
}

// {"do": "frames", "count": 60}
bool FramesStep(const json& step, StepContext& ctx, std::string* message) {
  long long n = 0;
  if (!RequireCount(step, "count", kMaxStepFrames, n, message)) return false;
  ctx.advance(static_cast<int>(n));
  return true;
}

// {"do": "seconds", "value": 2.5} advances whole frames of the fixed frame time covering that many seconds.
bool SecondsStep(const json& step, StepContext& ctx, std::string* message) {
  auto v = step.find("value");
  if (v == step.end() || !v->is_number() || !(v->get<double>() >= 0.0 && v->get<double>() <= kMaxStepSeconds))
    return Malformed(message, "\"value\" must be a number of seconds in [0, 1e7]");
  int frames = 0;
  if (!FramesFor(v->get<double>(), ctx.frameSeconds, &frames, message)) return false;
  ctx.advance(frames);
  return true;
}

// {"do": "call", "object": "GameController", "component": "GamePlayManager", "method": "OkObjectiveBtn", "arg": 1}
bool CallStep(const json& step, StepContext& ctx, std::string* message) {
  Component* c = FindTarget(step, message);
  if (!c) return false;
  std::string method;
  if (!RequireString(step, "method", method, message)) return false;
  const MethodInfo* m = c->typeInfo()->FindMethod(method);
  if (!m) {
    *message = c->typeInfo()->name + " has no method \"" + method + "\"";
    return false;
  }
  std::unique_ptr<std::any> arg;
  if (!ReadArg(step, *m, arg, message)) return false;
  // A method that returns a value shows it in the report, for whoever reads it from outside.
  json returned;
  if (!(m->callForValue ? m->callForValue(*c, arg.get(), returned) : m->call(*c, arg.get()))) {
    *message = c->typeInfo()->name + "." + method + " needs an argument of type " + m->argType;
    return false;
  }
  if (m->callForValue) ctx.reported["returned"] = returned;
  return true;
}

// {"do": "set", "object": ..., "component": ..., "field": "kill_count", "value": 3}
bool SetFieldStep(const json& step, StepContext&, std::string* message) {
  Component* c = FindTarget(step, message);
  if (!c) return false;
  const FieldInfo* f = FindField(*c, step, message);
  if (!f) return false;
  if (!step.contains("value")) return Malformed(message, "missing \"value\"");
  LoadContext ctx;
  ctx.file = "script";
  ctx.resolve = [](std::string_view path) { return World::Get().FindIncludingInactive(path); };
  if (!f->Read(*c, step["value"], ctx) || !ctx.RunFixups()) return Malformed(message, ctx.error);
  return true;
}

// {"do": "expect", ...condition}: a field ("field" + "equals"/"at_least"/"at_most", "tolerance"),
// an object's activity ("active": true) or a log line ("log": "text").
bool ExpectStep(const json& step, StepContext&, std::string* message) {
  bool holds = false;
  if (!Condition(step, &holds, message)) return false;
  if (holds) message->clear();
  return holds;
}

// {"do": "until", ...condition, "timeout": 10}: advances frame by frame until the condition holds.
bool UntilStep(const json& step, StepContext& ctx, std::string* message) {
  double timeout = 10.0;
  if (step.contains("timeout")) timeout = step["timeout"].is_number() ? step["timeout"].get<double>() : -1.0;
  if (!(timeout >= 0.0 && timeout <= kMaxStepSeconds))
    return Malformed(message, "\"timeout\" must be a number of seconds in [0, 1e7]");
  int limit = 0;
  if (!FramesFor(timeout, ctx.frameSeconds, &limit, message)) return false;
  for (int i = 0; i <= limit; ++i) {
    bool holds = false;
    std::string why;
    if (!Condition(step, &holds, &why)) {
      *message = why;
      // A missing object may appear later; anything malformed stops at once.
      if (why.rfind("malformed:", 0) == 0) return false;
    } else if (holds) {
      message->clear();
      return true;
    } else {
      *message = why;
    }
    if (i < limit) ctx.advance(1);
  }
  *message = "not within " + std::to_string(timeout) + " s: " + *message;
  return false;
}

// {"do": "expect_log", "contains": "win", "count": 2} or {"contains": "...", "absent": true}
bool ExpectLogStep(const json& step, StepContext&, std::string* message) {
  std::string text;
  if (!RequireString(step, "contains", text, message)) return false;
  int seen = ScriptLog().Count(text);
  if (step.value("absent", false)) {
    if (seen == 0) return true;
    *message = "a log line contains \"" + text + "\"";
    return false;
  }
  if (step.contains("count")) {
    long long want = 0;
    if (!RequireCount(step, "count", INT32_MAX, want, message)) return false;
    if (seen == want) return true;
    *message = std::to_string(seen) + " log lines contain \"" + text + "\", expected " + std::to_string(want);
    return false;
  }
  if (seen > 0) return true;
  *message = "no log line contains \"" + text + "\"";
  return false;
}

// {"do": "clear_log"} forgets the lines seen so far.
bool ClearLogStep(const json&, StepContext&, std::string*) {
  ScriptLog().Clear();
  return true;
}

// {"do": "time_scale", "value": 0}
bool TimeScaleStep(const json& step, StepContext&, std::string* message) {
  if (!step.contains("value") || !step["value"].is_number() ||
      !(step["value"].get<double>() >= 0.0 && step["value"].get<double>() <= kMaxTimeScale))
    return Malformed(message, "\"value\" must be a number in [0, 100]");
  World::Get().clock().timeScale = step["value"].get<float>();
  return true;
}

// {"do": "expect_scene", "name": "menu"}
bool ExpectSceneStep(const json& step, StepContext&, std::string* message) {
  std::string name;
  if (!RequireString(step, "name", name, message)) return false;
  if (World::Get().activeSceneName() == name) return true;
  *message = "the scene is \"" + World::Get().activeSceneName() + "\"";
  return false;
}

}  // namespace

void RegisterCoreSteps() {
  ScriptLog();
  ForgetSoundsSoFar();
  RegisterStep("load", LoadSceneStep);
  RegisterStep("frames", FramesStep);
  RegisterStep("seconds", SecondsStep);
  RegisterStep("call", CallStep);
  RegisterStep("set", SetFieldStep);
  RegisterStep("expect", ExpectStep);
  RegisterStep("until", UntilStep);
  RegisterStep("expect_log", ExpectLogStep);
  RegisterStep("clear_log", ClearLogStep);
  RegisterStep("time_scale", TimeScaleStep);
  RegisterStep("expect_scene", ExpectSceneStep);
  RegisterPrefSteps();
}

}  // namespace peek::scenario
