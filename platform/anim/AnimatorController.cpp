// Parsing and caching of animation controller assets. Names are resolved to indices once here, so the
// per-frame update never compares strings.
#include "platform/anim/AnimatorController.h"

#include <map>

#include "platform/anim/Animator.h"
#include "platform/anim/ProceduralPose.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"

namespace peek {

// Linear search returning the index of the first match, or -1. Parameters() refuses a second entry
// with the same id, so at most one entry can match. The index is what conditions and states store,
// so the order of the list must not change after parsing.
int AnimatorController::FindParameter(int id) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].id == id) return static_cast<int>(i);
  return -1;
}

// Matches on the hash of the name, not on its text, so it gives the same answer as a lookup by id.
int AnimatorController::FindParameter(std::string_view name) const { return FindParameter(Animator::StringToHash(name)); }

namespace {

using nlohmann::json;

// Fills one controller from its JSON by recursive descent. Each method returns false as soon as
// something is wrong, with the error left in ctx, and its caller must return false at once.
// Whatever was already written to out then stays half filled, so the caller has to throw it away.
struct Parser {
  LoadContext& ctx;
  AnimatorController& out;

  // A missing key counts as success and leaves v alone, so the default in the struct's declaration
  // is the default of the file format. Flag and Text treat optional keys the same way.
  bool Number(const json& j, const char* key, float& v) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    LoadContext::Scope s(ctx, key);
    return FieldCodec<float>::Read(*it, v, ctx);
  }
  bool Flag(const json& j, const char* key, bool& v) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    LoadContext::Scope s(ctx, key);
    return FieldCodec<bool>::Read(*it, v, ctx);
  }
  bool Text(const json& j, const char* key, std::string& v, bool required) {
    auto it = j.find(key);
    // Fails before a scope for the key is opened, so the error is placed at the enclosing object,
    // which is where the key has to be added.
    if (it == j.end()) return required ? ctx.Fail(std::string("missing \"") + key + "\"") : true;
    LoadContext::Scope s(ctx, key);
    return FieldCodec<std::string>::Read(*it, v, ctx);
  }
  // An optional parameter reference that must name a float parameter.
  bool FloatParameter(const json& j, const char* key, int& index) {
    std::string name;
    if (!Text(j, key, name, false)) return false;
    // A missing key and an empty string both end here with index untouched, which for a state's
    // fields means -1, no parameter.
    if (name.empty()) return true;
    LoadContext::Scope s(ctx, key);
    index = out.FindParameter(name);
    // The test for a negative index must come first, since it keeps the type check from reading
    // parameters[-1].
    if (index < 0 || out.parameters[index].type != ParameterType::Float)
      return ctx.Fail("\"" + name + "\" is not a float parameter");
    return true;
  }

  // Runs before any layer is parsed, because conditions and states look their parameters up in the
  // list filled here.
  bool Parameters(const json& list) {
    LoadContext::Scope s(ctx, "parameters");
    if (!list.is_array()) return ctx.Fail("expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope e(ctx, std::to_string(i));
      const json& p = list[i];
      if (!p.is_object()) return ctx.Fail("expected an object");
      AnimatorParameter param;
      std::string type;
      if (!Text(p, "name", param.name, true) || !Text(p, "type", type, true)) return false;
      static const std::map<std::string, ParameterType> kTypes = {{"float", ParameterType::Float},
                                                                  {"int", ParameterType::Int},
                                                                  {"bool", ParameterType::Bool},
                                                                  {"trigger", ParameterType::Trigger}};
      auto t = kTypes.find(type);
      if (t == kTypes.end()) return ctx.Fail("unknown parameter type \"" + type + "\"");
      param.type = t->second;
      param.id = Animator::StringToHash(param.name);
      // Compares ids rather than names, so two different names with the same hash are refused too.
      // Later lookups by id could not tell them apart.
      if (out.FindParameter(param.id) >= 0) return ctx.Fail("parameter \"" + param.name + "\" given twice");
      if (auto d = p.find("default"); d != p.end()) {
        LoadContext::Scope ds(ctx, "default");
        // The type picks both the codec and the field written: a float default goes to
        // defaultFloat, an int to defaultInt, and bool and trigger share defaultBool. The other
        // defaults keep their initial values.
        bool ok = param.type == ParameterType::Float ? FieldCodec<float>::Read(*d, param.defaultFloat, ctx)
                  : param.type == ParameterType::Int ? FieldCodec<int>::Read(*d, param.defaultInt, ctx)
                                                     : FieldCodec<bool>::Read(*d, param.defaultBool, ctx);
        if (!ok) return false;
      }
      out.parameters.push_back(std::move(param));
    }
    return true;
  }

  bool Condition(const json& c, TransitionCondition& cond) {
    if (!c.is_object()) return ctx.Fail("expected an object");
    std::string name, mode;
    if (!Text(c, "parameter", name, true) || !Text(c, "mode", mode, true)) return false;
    cond.parameter = out.FindParameter(name);
    if (cond.parameter < 0) return ctx.Fail("unknown parameter \"" + name + "\"");
    static const std::map<std::string, ConditionMode> kModes = {
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals},
        {"notequal", ConditionMode::NotEqual}, {"if", ConditionMode::If}, {"ifnot", ConditionMode::IfNot}};
    auto m = kModes.find(mode);
    if (m == kModes.end()) return ctx.Fail("unknown condition mode \"" + mode + "\"");
    cond.mode = m->second;
    const ParameterType type = out.parameters[cond.parameter].type;
    const bool logical = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
    const bool flag = type == ParameterType::Bool || type == ParameterType::Trigger;
    // Both flags must agree. "if" on a float gives logical true and flag false, and "greater" on a
    // trigger gives false and true, so both are refused. "less" on an int gives false twice and
    // passes.
    if (logical != flag) return ctx.Fail("mode \"" + mode + "\" does not fit parameter \"" + name + "\"");
    // Only ints may be compared for equality. A float that is computed or damped seldom lands
    // exactly on a threshold.
    if (type == ParameterType::Float && (cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual))
      return ctx.Fail("floats take \"greater\" or \"less\"");
    // The threshold is optional for every mode and stays 0 when not given, so "greater" alone
    // means above zero.
    return Number(c, "threshold", cond.threshold);
  }

  // Needs the complete list of the layer's states, since the destination is stored as an index
  // into it. A name from another layer is not found, so transitions stay within their layer.
  bool Transition(const json& t, const AnimatorLayer& layer, StateTransition& tr) {
    if (!t.is_object()) return ctx.Fail("expected an object");
    std::string to;
    if (!Text(t, "to", to, true)) return false;
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == to) tr.destination = static_cast<int>(i);
    // The destination starts at -1 and is set only by a matching name, so a negative value here
    // means that none matched.
    if (tr.destination < 0) return ctx.Fail("unknown state \"" + to + "\"");
    if (auto cs = t.find("conditions"); cs != t.end()) {
      LoadContext::Scope s(ctx, "conditions");
      if (!cs->is_array()) return ctx.Fail("expected a list");
      for (std::size_t i = 0; i < cs->size(); ++i) {
        LoadContext::Scope e(ctx, std::to_string(i));
        TransitionCondition cond;
        if (!Condition((*cs)[i], cond)) return false;
        tr.conditions.push_back(cond);
      }
    }
    if (!Flag(t, "hasExitTime", tr.hasExitTime) || !Number(t, "exitTime", tr.exitTime) ||
        !Number(t, "duration", tr.duration) || !Flag(t, "canTransitionToSelf", tr.canTransitionToSelf))
      return false;
    if (tr.exitTime < 0.0f || tr.duration < 0.0f) return ctx.Fail("exitTime and duration must be >= 0");
    // With neither a condition nor an exit time, nothing would say when the transition may start.
    // An empty condition list is therefore accepted only together with hasExitTime.
    if (!tr.hasExitTime && tr.conditions.empty()) return ctx.Fail("a transition needs a condition or an exit time");
    return true;
  }

  // Serves both a state's "transitions" and a layer's "anyState". The entries keep the order of
  // the file, and a missing key leaves the list empty.
  bool Transitions(const json& owner, const char* key, const AnimatorLayer& layer, std::vector<StateTransition>& v) {
    auto it = owner.find(key);
    if (it == owner.end()) return true;
    LoadContext::Scope s(ctx, key);
    if (!it->is_array()) return ctx.Fail("expected a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      LoadContext::Scope e(ctx, std::to_string(i));
      StateTransition tr;
      if (!Transition((*it)[i], layer, tr)) return false;
      v.push_back(std::move(tr));
    }
    return true;
  }

  // Reads everything about a state except its transitions, which may name states not read yet and
  // are left to the second pass in Layer().
  bool State(const json& s, AnimatorState& st) {
    if (!s.is_object()) return ctx.Fail("expected an object");
    if (!Text(s, "name", st.name, true) || !Number(s, "duration", st.duration) || !Flag(s, "loop", st.loop) ||
        !Number(s, "speed", st.speed) || !Text(s, "pose", st.pose, false) || !Text(s, "clip", st.clip, false) ||
        !Number(s, "rootSpeed", st.rootSpeed) || !Number(s, "rootSideSpeed", st.rootSideSpeed) ||
        !FloatParameter(s, "rootSpeedParameter", st.rootSpeedParameter) ||
        !FloatParameter(s, "rootTurnParameter", st.rootTurnParameter))
      return false;
    // Written as a negated comparison so that NaN is refused as well, because every comparison
    // with NaN is false. Zero is refused too, while a speed of 0 is allowed below.
    if (!(st.duration > 0.0f)) return ctx.Fail("duration must be > 0 seconds");
    if (st.speed < 0.0f) return ctx.Fail("speed must be >= 0");
    st.nameHash = Animator::StringToHash(st.name);
    // Pose names are resolved now, so a misspelt one fails the load. The clip name is only stored,
    // because clips belong to the character's model and one controller can serve several models.
    if (!st.pose.empty()) {
      LoadContext::Scope ps(ctx, "pose");
      st.poseId = FindPose(st.pose);
      if (st.poseId < 0) return ctx.Fail("unknown pose \"" + st.pose + "\"");
    }
    if (auto ev = s.find("events"); ev != s.end()) {
      LoadContext::Scope es(ctx, "events");
      if (!ev->is_array()) return ctx.Fail("expected a list");
      for (std::size_t i = 0; i < ev->size(); ++i) {
        LoadContext::Scope e(ctx, std::to_string(i));
        AnimationEvent event;
        const json& ej = (*ev)[i];
        if (!ej.is_object()) return ctx.Fail("expected an object");
        if (!Number(ej, "time", event.time) || !Text(ej, "method", event.method, true)) return false;
        // Time is a fraction of one pass, both ends included: 0.9 in a state of 2 seconds falls
        // 1.8 seconds into the pass at speed 1.
        if (event.time < 0.0f || event.time > 1.0f) return ctx.Fail("event time must be in [0, 1]");
        // The argument is kept as raw JSON without a type check, since the method's signature is
        // not known here. It stays null when not given.
        if (auto a = ej.find("argument"); a != ej.end()) event.argument = *a;
        st.events.push_back(std::move(event));
      }
    }
    return true;
  }

  bool Layer(const json& l, AnimatorLayer& layer) {
    if (!l.is_object()) return ctx.Fail("expected an object");
    if (!Text(l, "name", layer.name, false) || !Number(l, "weight", layer.weight) || !Flag(l, "ikPass", layer.ikPass))
      return false;
    if (layer.weight < 0.0f || layer.weight > 1.0f) return ctx.Fail("weight must be in [0, 1]");
    auto states = l.find("states");
    // Requiring at least one state keeps the initial defaultState of 0 a valid index when the
    // layer names no default.
    if (states == l.end() || !states->is_array() || states->empty()) return ctx.Fail("a layer needs a list of states");
    {
      LoadContext::Scope s(ctx, "states");
      // Names first, so transitions may point forward.
      for (std::size_t i = 0; i < states->size(); ++i) {
        LoadContext::Scope e(ctx, std::to_string(i));
        AnimatorState st;
        if (!State((*states)[i], st)) return false;
        // Transitions and the default state refer to states by name, so a repeated name would make
        // the target ambiguous. The check runs before the push, so a state is never compared with
        // itself.
        for (const AnimatorState& other : layer.states)
          if (other.name == st.name) return ctx.Fail("state \"" + st.name + "\" given twice");
        layer.states.push_back(std::move(st));
      }
      // The first pass pushed exactly one state per list element or failed, so element i of the
      // JSON is still layer.states[i].
      for (std::size_t i = 0; i < states->size(); ++i) {
        LoadContext::Scope e(ctx, std::to_string(i));
        if (!Transitions((*states)[i], "transitions", layer, layer.states[i].transitions)) return false;
      }
    }
    if (!Transitions(l, "anyState", layer, layer.anyState)) return false;
    std::string def;
    if (!Text(l, "defaultState", def, false)) return false;
    if (!def.empty()) {
      // Cleared from 0 to -1 so that a name without a match can be told from the first state.
      layer.defaultState = -1;
      for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == def) layer.defaultState = static_cast<int>(i);
      if (layer.defaultState < 0) return ctx.Fail("unknown default state \"" + def + "\"");
    }
    return true;
  }

  bool Controller(const json& j) {
    if (!j.is_object()) return ctx.Fail("expected an object");
    if (auto p = j.find("parameters"); p != j.end() && !Parameters(*p)) return false;
    auto layers = j.find("layers");
    // As with states, an empty list is refused, so a parsed controller has at least one layer.
    if (layers == j.end() || !layers->is_array() || layers->empty()) return ctx.Fail("a controller needs a list of layers");
    LoadContext::Scope s(ctx, "layers");
    for (std::size_t i = 0; i < layers->size(); ++i) {
      LoadContext::Scope e(ctx, std::to_string(i));
      AnimatorLayer layer;
      if (!Layer((*layers)[i], layer)) return false;
      out.layers.push_back(std::move(layer));
    }
    return true;
  }
};

// Maps content paths to parsed assets for both Load and the ControllerRef codec, so a path reached
// either way yields the same shared object. The map is created on first use.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  return cache;
}

}  // namespace

// Neither reads nor fills the cache, so each call builds a new controller. On failure the partly
// filled one is dropped and the caller gets nullptr, with the reason in error if that was passed.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& j, const std::string& file,
                                                                    std::string* error) {
  auto controller = std::make_shared<AnimatorController>();
  controller->file = file;
  LoadContext ctx;
  ctx.file = file;
  Parser parser{ctx, *controller};
  if (!parser.Controller(j)) {
    if (error) *error = ctx.error;
    return nullptr;
  }
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path, std::string* error) {
  auto& cache = Cache();
  // Only successes are stored, so a path that failed is read and reported again on the next call.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  json j;
  std::string err;
  if (!Content::ReadJson(path, j, &err)) {
    Log::Error(err);
    if (error) *error = err;
    return nullptr;
  }
  auto controller = Parse(j, path, &err);
  if (!controller) {
    Log::Error(err);
    if (error) *error = err;
    return nullptr;
  }
  cache[path] = controller;
  return controller;
}

// Drops only the cache's own references. Controllers still held by a ControllerRef live on, and
// the next load of their path makes a separate object.
void AnimatorController::ClearCache() { Cache().clear(); }

bool FieldCodec<ControllerRef>::Read(const json& j, ControllerRef& v, LoadContext& ctx) {
  // Resets path and asset together, so a null in the content clears an earlier controller. Write()
  // turns an empty path back into null.
  v = ControllerRef{};
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail("expected a controller path or null, got " + JsonKindName(j));
  v.path = j.get<std::string>();
  std::string err;
  // Not through Load: its error line would be a second one for the same problem.
  auto& cache = Cache();
  if (auto it = cache.find(v.path); it != cache.end()) {
    v.asset = it->second;
    return true;
  }
  json file;
  if (!Content::ReadJson(v.path, file, &err)) return ctx.Fail(err);
  v.asset = AnimatorController::Parse(file, v.path, &err);
  if (!v.asset) return ctx.Fail(err);
  cache[v.path] = v.asset;
  return true;
}

}  // namespace peek
