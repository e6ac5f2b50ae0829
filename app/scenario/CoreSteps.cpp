// Core scenario steps: loading scenes, advancing time, calling methods, reading and setting fields,
// expectations on fields, activity, log lines and stored preferences.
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
#include "platform/prefs/PreferenceStore.h"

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

// A stored int: a JSON whole number in the 32-bit range (4294967297 is refused, not wrapped to 1).
bool ReadStoredInt(const json& j, int* out) {
  if (j.is_number_unsigned()) {
    if (j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)) return false;
    *out = static_cast<int>(j.get<unsigned long long>());
    return true;
  }
  if (!j.is_number_integer()) return false;
  long long v = j.get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

// A stored float: finite and within a float's range.
bool ReadStoredFloat(const json& j, float* out) {
  if (!j.is_number()) return false;
  double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  *out = static_cast<float>(v);
  return true;
}

bool ReadArg(const json& step, const MethodInfo& m, std::unique_ptr<std::any>& arg, std::string* message) {
  if (!step.contains("arg")) return true;
  arg = std::make_unique<std::any>();
  if (!m.argFromJson(step["arg"], *arg)) return Malformed(message, "\"arg\" does not fit " + m.argType);
  return true;
}
}  // namespace

void RegisterCoreSteps() {
  ScriptLog();
  ForgetSoundsSoFar();

  // {"do": "load", "scene": "menu"} loads a scene now.
  RegisterStep("load", [](const json& step, StepContext&, std::string* message) {
    std::string scene;
    if (!RequireString(step, "scene", scene, message)) return false;
    if (!World::Get().LoadSceneNow(scene)) {
      *message = "scene \"" + scene + "\" did not load";
      return false;
    }
    return true;
  });

  // {"do": "frames", "count": 60}
  RegisterStep("frames", [](const json& step, StepContext& ctx, std::string* message) {
    long long n = 0;
    if (!RequireCount(step, "count", kMaxStepFrames, n, message)) return false;
    ctx.advance(static_cast<int>(n));
    return true;
  });

  // {"do": "seconds", "value": 2.5} advances whole frames of the fixed frame time covering that many seconds.
  RegisterStep("seconds", [](const json& step, StepContext& ctx, std::string* message) {
    auto v = step.find("value");
    if (v == step.end() || !v->is_number() || !(v->get<double>() >= 0.0 && v->get<double>() <= kMaxStepSeconds))
      return Malformed(message, "\"value\" must be a number of seconds in [0, 1e7]");
    int frames = 0;
    if (!FramesFor(v->get<double>(), ctx.frameSeconds, &frames, message)) return false;
    ctx.advance(frames);
    return true;
  });

  // {"do": "call", "object": "GameController", "component": "GamePlayManager", "method": "OkObjectiveBtn", "arg": 1}
  RegisterStep("call", [](const json& step, StepContext&, std::string* message) {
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
    if (!m->call(*c, arg.get())) {
      *message = c->typeInfo()->name + "." + method + " needs an argument of type " + m->argType;
      return false;
    }
    return true;
  });

  // {"do": "set", "object": ..., "component": ..., "field": "kill_count", "value": 3}
  RegisterStep("set", [](const json& step, StepContext&, std::string* message) {
    Component* c = FindTarget(step, message);
    if (!c) return false;
    const FieldInfo* f = FindField(*c, step, message);
    if (!f) return false;
    if (!step.contains("value")) return Malformed(message, "missing \"value\"");
    LoadContext ctx;
    ctx.file = "script";
    ctx.resolve = [](std::string_view path) { return World::Get().FindIncludingInactive(path); };
    if (!f->read(*c, step["value"], ctx) || !ctx.RunFixups()) return Malformed(message, ctx.error);
    return true;
  });

  // {"do": "expect", ...condition}: a field ("field" + "equals"/"at_least"/"at_most", "tolerance"),
  // an object's activity ("active": true) or a log line ("log": "text").
  RegisterStep("expect", [](const json& step, StepContext&, std::string* message) {
    bool holds = false;
    if (!Condition(step, &holds, message)) return false;
    if (holds) message->clear();
    return holds;
  });

  // {"do": "until", ...condition, "timeout": 10}: advances frame by frame until the condition holds.
  RegisterStep("until", [](const json& step, StepContext& ctx, std::string* message) {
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
  });

  // {"do": "expect_log", "contains": "win", "count": 2} or {"contains": "...", "absent": true}
  RegisterStep("expect_log", [](const json& step, StepContext&, std::string* message) {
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
  });

  // {"do": "clear_log"} forgets the lines seen so far.
  RegisterStep("clear_log", [](const json&, StepContext&, std::string*) {
    ScriptLog().Clear();
    return true;
  });

  // {"do": "set_pref", "key": "LevelSelection", "int": 2} (or "float", "string"; "delete": true)
  RegisterStep("set_pref", [](const json& step, StepContext&, std::string* message) {
    std::string key;
    if (!RequireString(step, "key", key, message)) return false;
    PreferenceStore& p = PreferenceStore::Main();
    int i = 0;
    float f = 0.0f;
    if (step.value("delete", false)) {
      p.DeleteKey(key);
    } else if (step.contains("int")) {
      if (!ReadStoredInt(step["int"], &i)) return Malformed(message, "\"int\" must be a whole number that fits 32 bits");
      p.SetInt(key, i);
    } else if (step.contains("float")) {
      if (!ReadStoredFloat(step["float"], &f)) return Malformed(message, "\"float\" must be a finite number that fits a float");
      p.SetFloat(key, f);
    } else if (step.contains("string") && step["string"].is_string()) {
      p.SetString(key, step["string"].get<std::string>());
    } else {
      return Malformed(message, "set_pref needs \"int\", \"float\", \"string\" or \"delete\"");
    }
    return true;
  });

  // {"do": "expect_pref", "key": "0UnLockLevel", "int": 1} (or "float", "string"; "absent": true)
  RegisterStep("expect_pref", [](const json& step, StepContext&, std::string* message) {
    std::string key;
    if (!RequireString(step, "key", key, message)) return false;
    PreferenceStore& p = PreferenceStore::Main();
    if (step.value("absent", false)) {
      if (!p.HasKey(key)) return true;
      *message = "\"" + key + "\" is stored";
      return false;
    }
    if (!p.HasKey(key)) {
      *message = "\"" + key + "\" is not stored";
      return false;
    }
    int wantInt = 0;
    float wantFloat = 0.0f;
    if (step.contains("int")) {
      if (!ReadStoredInt(step["int"], &wantInt)) return Malformed(message, "\"int\" must be a whole number that fits 32 bits");
      int v = p.GetInt(key, INT32_MIN);
      if (v == wantInt) return true;
      *message = "\"" + key + "\" is " + std::to_string(v);
    } else if (step.contains("float")) {
      if (!ReadStoredFloat(step["float"], &wantFloat)) return Malformed(message, "\"float\" must be a finite number that fits a float");
      float v = p.GetFloat(key, NAN);
      if (std::fabs(v - wantFloat) <= 1e-4f) return true;
      *message = "\"" + key + "\" is " + std::to_string(v);
    } else if (step.contains("string")) {
      std::string v = p.GetString(key, "");
      if (v == step["string"].get<std::string>()) return true;
      *message = "\"" + key + "\" is \"" + v + "\"";
    } else {
      return Malformed(message, "expect_pref needs \"int\", \"float\", \"string\" or \"absent\"");
    }
    return false;
  });

  // {"do": "time_scale", "value": 0}
  RegisterStep("time_scale", [](const json& step, StepContext&, std::string* message) {
    if (!step.contains("value") || !step["value"].is_number() ||
        !(step["value"].get<double>() >= 0.0 && step["value"].get<double>() <= kMaxTimeScale))
      return Malformed(message, "\"value\" must be a number in [0, 100]");
    World::Get().clock().timeScale = step["value"].get<float>();
    return true;
  });

  // {"do": "expect_scene", "name": "menu"}
  RegisterStep("expect_scene", [](const json& step, StepContext&, std::string* message) {
    std::string name;
    if (!RequireString(step, "name", name, message)) return false;
    if (World::Get().activeSceneName() == name) return true;
    *message = "the scene is \"" + World::Get().activeSceneName() + "\"";
    return false;
  });
}

}  // namespace peek::scenario
