// Core scenario steps: loading scenes, advancing time, calling methods, reading and setting fields,
// expectations on fields, activity, log lines and stored preferences.
#include <cmath>
#include <memory>

#include "app/scenario/StepRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/PreferenceStore.h"

namespace peek::scenario {

namespace {
using nlohmann::json;

// Every line logged since the runner started, for "expect_log".
LogCapture& ScriptLog() {
  static LogCapture capture;
  return capture;
}

bool Malformed(std::string* message, const std::string& text) {
  *message = "malformed: " + text;
  return false;
}

bool RequireString(const json& step, const char* key, std::string& out, std::string* message) {
  auto it = step.find(key);
  if (it == step.end() || !it->is_string()) return Malformed(message, std::string("missing string \"") + key + "\"");
  out = it->get<std::string>();
  return true;
}

SceneObject* FindObject(const json& step, std::string* message) {
  std::string path;
  if (!RequireString(step, "object", path, message)) return nullptr;
  SceneObject* obj = World::Get().FindIncludingInactive(path);
  if (!obj) *message = "no object \"" + path + "\"";
  return obj;
}

Component* FindComponentByName(SceneObject& obj, const std::string& type) {
  for (const auto& c : obj.components())
    if (c->typeInfo() && c->typeInfo()->name == type && !obj.destroyQueued()) return c.get();
  return nullptr;
}

Component* FindTarget(const json& step, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return nullptr;
  std::string type;
  if (!RequireString(step, "component", type, message)) return nullptr;
  Component* c = FindComponentByName(*obj, type);
  if (!c) *message = "\"" + obj->name + "\" has no " + type;
  return c;
}

const FieldInfo* FindField(Component& c, const json& step, std::string* message) {
  std::string name;
  if (!RequireString(step, "field", name, message)) return nullptr;
  const FieldInfo* f = c.typeInfo()->FindField(name);
  if (!f) *message = c.typeInfo()->name + " has no field \"" + name + "\"";
  return f;
}

// Numbers compare within a tolerance; everything else exactly.
bool Matches(const json& actual, const json& expected, double tolerance) {
  if (actual.is_number() && expected.is_number())
    return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
      if (!Matches(actual[i], expected[i], tolerance)) return false;
    return true;
  }
  return actual == expected;
}

// Evaluates a field condition of a step; *holds tells whether it holds. False when the step is wrong.
bool FieldCondition(const json& step, bool* holds, std::string* message) {
  Component* c = FindTarget(step, message);
  if (!c) return false;
  const FieldInfo* f = FindField(*c, step, message);
  if (!f) return false;
  json actual = f->write(*c);
  double tolerance = step.value("tolerance", 1e-4);
  if (step.contains("equals")) {
    *holds = Matches(actual, step["equals"], tolerance);
    if (!*holds) *message = "field is " + actual.dump() + ", expected " + step["equals"].dump();
  } else if (step.contains("at_least") && step["at_least"].is_number() && actual.is_number()) {
    *holds = actual.get<double>() >= step["at_least"].get<double>();
    if (!*holds) *message = "field is " + actual.dump() + ", expected at least " + step["at_least"].dump();
  } else if (step.contains("at_most") && step["at_most"].is_number() && actual.is_number()) {
    *holds = actual.get<double>() <= step["at_most"].get<double>();
    if (!*holds) *message = "field is " + actual.dump() + ", expected at most " + step["at_most"].dump();
  } else {
    return Malformed(message, "a field expectation needs \"equals\", \"at_least\" or \"at_most\"");
  }
  return true;
}

bool ActiveCondition(const json& step, bool* holds, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  bool want = step["active"].is_boolean() ? step["active"].get<bool>() : true;
  *holds = obj->activeInHierarchy() == want;
  if (!*holds) *message = "\"" + obj->name + "\" is " + (obj->activeInHierarchy() ? "active" : "inactive");
  return true;
}

// "object": P, "near": [x, y, z], "within": metres (default 0.5) — the object's world position.
bool PositionCondition(const json& step, bool* holds, std::string* message) {
  SceneObject* obj = FindObject(step, message);
  if (!obj) return false;
  Vec3 want;
  LoadContext ctx;
  if (!FieldCodec<Vec3>::Read(step["near"], want, ctx)) return Malformed(message, "\"near\" must be [x, y, z]");
  double within = step.value("within", 0.5);
  Vec3 at = obj->transform().position();
  *holds = glm::length(at - want) <= within;
  if (!*holds) *message = "\"" + obj->name + "\" is at " + FieldCodec<Vec3>::Write(at).dump();
  return true;
}

bool Condition(const json& step, bool* holds, std::string* message) {
  if (step.contains("active")) return ActiveCondition(step, holds, message);
  if (step.contains("near")) return PositionCondition(step, holds, message);
  if (step.contains("field")) return FieldCondition(step, holds, message);
  if (step.contains("log")) {
    *holds = ScriptLog().Contains(step["log"].get<std::string>());
    if (!*holds) *message = "no log line contains \"" + step["log"].get<std::string>() + "\"";
    return true;
  }
  return Malformed(message, "expected \"active\", \"field\" or \"log\"");
}

// Longest stretch one step may advance, as for the --seconds option. [s]
constexpr double kMaxStepSeconds = 1.0e7;

int FramesFor(double seconds, float frameSeconds) {
  return static_cast<int>(std::ceil(seconds / frameSeconds - 1e-6));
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
    auto n = step.find("count");
    if (n == step.end() || !n->is_number_integer() || n->get<int>() < 0)
      return Malformed(message, "\"count\" must be a non-negative integer");
    ctx.advance(n->get<int>());
    return true;
  });

  // {"do": "seconds", "value": 2.5} advances whole frames of the fixed frame time covering that many seconds.
  RegisterStep("seconds", [](const json& step, StepContext& ctx, std::string* message) {
    auto v = step.find("value");
    if (v == step.end() || !v->is_number() || !(v->get<double>() >= 0.0 && v->get<double>() <= kMaxStepSeconds))
      return Malformed(message, "\"value\" must be a number of seconds in [0, 1e7]");
    ctx.advance(FramesFor(v->get<double>(), ctx.frameSeconds));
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
    double timeout = step.value("timeout", 10.0);
    if (!(timeout >= 0.0 && timeout <= kMaxStepSeconds))
      return Malformed(message, "\"timeout\" must be a number of seconds in [0, 1e7]");
    int limit = FramesFor(timeout, ctx.frameSeconds);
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
      int want = step["count"].get<int>();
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
    if (step.value("delete", false)) p.DeleteKey(key);
    else if (step.contains("int") && step["int"].is_number_integer()) p.SetInt(key, step["int"].get<int>());
    else if (step.contains("float") && step["float"].is_number()) p.SetFloat(key, step["float"].get<float>());
    else if (step.contains("string") && step["string"].is_string()) p.SetString(key, step["string"].get<std::string>());
    else return Malformed(message, "set_pref needs \"int\", \"float\", \"string\" or \"delete\"");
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
    if (step.contains("int")) {
      int v = p.GetInt(key, INT32_MIN);
      if (v == step["int"].get<int>()) return true;
      *message = "\"" + key + "\" is " + std::to_string(v);
    } else if (step.contains("float")) {
      float v = p.GetFloat(key, NAN);
      if (std::fabs(v - step["float"].get<float>()) <= 1e-4f) return true;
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
    if (!step.contains("value") || !step["value"].is_number() || step["value"].get<float>() < 0.0f)
      return Malformed(message, "\"value\" must be a number >= 0");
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
