// The Animator's parameters, layer state machines, events and bones.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationService.h"
#include "platform/anim/ProceduralPose.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Scalar.h"
#include "platform/model/Model.h"

namespace peek {

namespace {
// Runs one character's animation from a controller asset: parameters drive a state machine per
// layer, and the states yield events, root motion and a blended bone pose. EnsureRuntime keeps the
// per-character values and layer states in step with the asset. Each frame AdvanceStateMachines
// moves the state times, fires events, picks transitions and computes root motion;
// ApplyRootMotion, ApplyPose, RunIKPass and UpdateVelocity then follow in that order. State times
// count passes, not seconds: 2.25 is a quarter into the third pass. Prepare has to bind the bones
// before ApplyPose writes any.
const std::string kNoName;
// A damped value this close to its target, moving this slowly, is put on the target: a spring never
// arrives by itself, and code compares the parameter with its target.
constexpr float kSettleDistance = 1e-4f;
constexpr float kSettleSpeed = 1e-3f;
// Passes of one state whose events may fire in a single frame (a long frame crossing more keeps the latest).
constexpr int kMaxEventPasses = 16;
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const { return state && nameHash == Animator::StringToHash(n); }
// Returns a reference, so the empty name for a missing state has to be an object that outlives the
// call.
const std::string& AnimatorStateInfo::name() const { return state ? state->name : kNoName; }

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("skeleton", &Animator::skeleton)
      .Field("model", &Animator::model)
      .Field("buildBones", &Animator::buildBones)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("proceduralPoses", &Animator::proceduralPoses)
      .Field("speed", &Animator::speed).Range(0, kNoLimit);
}

// 32-bit FNV-1a over the bytes. They are read as unsigned, so names outside ASCII hash alike
// whether or not plain char is signed. The cast may give a negative id, which is still a valid
// one.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

bool Animator::SetController(const std::string& path) {
  auto asset = AnimatorController::Load(path);
  // A failed load leaves the former controller and its running state untouched.
  if (!asset) return false;
  controller.path = path;
  controller.asset = std::move(asset);
  // Forces EnsureRuntime to start over even if the load returned the asset already in use;
  // comparing pointers alone would keep the old values and states.
  bound_ = nullptr;
  EnsureRuntime();
  return true;
}

// Rebuilds parameter values and layer states when the controller pointer differs from the one they
// were built for, and returns whether there is a controller. Const getters call it too, so the
// first access of any kind sets the runtime up. After it returns true, bound_ is not null and
// values_ and layers_ match the asset's lists index by index.
bool Animator::EnsureRuntime() const {
  const AnimatorController* c = controller.get();
  if (c == bound_) return c != nullptr;
  bound_ = c;
  values_.clear();
  layers_.clear();
  warned_.clear();
  if (!c) return false;
  values_.resize(c->parameters.size());
  for (std::size_t i = 0; i < c->parameters.size(); ++i) {
    const AnimatorParameter& p = c->parameters[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    // A trigger starts unset whatever default the asset gives, so no transition fires on it before
    // SetTrigger.
    values_[i].b = p.type == ParameterType::Trigger ? false : p.defaultBool;
  }
  layers_.resize(c->layers.size());
  for (std::size_t i = 0; i < c->layers.size(); ++i) {
    layers_[i].current = c->layers[i].defaultState;
    // The first layer is the base the others blend over, so it starts at full weight whatever the
    // asset says.
    layers_[i].weight = i == 0 ? 1.0f : c->layers[i].weight;
  }
  return true;
}

// --- parameters ---------------------------------------------------------------

int Animator::ParameterIndex(int id, ParameterType type, const char* op) const {
  // Turns an id into an index valid in both values_ and bound_->parameters, or -1 when there is no
  // controller, no such id or the type differs. A Bool request also accepts a trigger, so GetBool
  // can read one that is pending; the reverse does not hold.
  if (!EnsureRuntime()) return -1;
  const int index = bound_->FindParameter(id);
  const bool fits = index >= 0 && (bound_->parameters[index].type == type ||
                                   (type == ParameterType::Bool && bound_->parameters[index].type == ParameterType::Trigger));
  if (fits) return index;
  // Each id is reported once per bound controller, since callers may repeat the same bad access
  // every frame.
  if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
    warned_.push_back(id);
    Log::Warning("Animator on \"" + owner().name + "\" (" + bound_->file + "): " + op + ": " +
                 (index < 0 ? "no parameter with id " + std::to_string(id)
                            : "parameter \"" + bound_->parameters[index].name + "\" is of another type"));
  }
  return -1;
}

void Animator::SetFloat(int id, float value) {
  if (int i = ParameterIndex(id, ParameterType::Float, "SetFloat"); i >= 0) {
    values_[i].f = value;
    // A direct set also drops the spring's speed, or a later damped set would start off with the
    // old motion.
    values_[i].dampVelocity = 0.0f;
  }
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  const int i = ParameterIndex(id, ParameterType::Float, "SetFloat");
  if (i < 0) return;
  ParameterValue& v = values_[i];
  // No damping time means an immediate set, just like the two-argument form.
  if (dampTime <= 0.0f) {
    v.f = value;
    v.dampVelocity = 0.0f;
    return;
  }
  // With no time passed, value and spring speed both stay as they are.
  if (deltaTime <= 0.0f) return;
  v.f = SmoothDamp(v.f, value, v.dampVelocity, dampTime, deltaTime);
  // Both limits must hold. With target 1, a value of 0.99995 moving at 0.0005 is snapped to 1; at
  // a speed of 0.5 it is only passing through and keeps moving.
  if (std::fabs(v.f - value) < kSettleDistance && std::fabs(v.dampVelocity) < kSettleSpeed) {
    v.f = value;
    v.dampVelocity = 0.0f;
  }
}

void Animator::SetBool(int id, bool value) {
  if (int i = ParameterIndex(id, ParameterType::Bool, "SetBool"); i >= 0) values_[i].b = value;
}
void Animator::SetInteger(int id, int value) {
  if (int i = ParameterIndex(id, ParameterType::Int, "SetInteger"); i >= 0) values_[i].i = value;
}
void Animator::SetTrigger(int id) {
  if (int i = ParameterIndex(id, ParameterType::Trigger, "SetTrigger"); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(int id) {
  if (int i = ParameterIndex(id, ParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i].b = false;
}
float Animator::GetFloat(int id) const {
  const int i = ParameterIndex(id, ParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i].f : 0.0f;
}
bool Animator::GetBool(int id) const {
  const int i = ParameterIndex(id, ParameterType::Bool, "GetBool");
  return i >= 0 && values_[i].b;
}
int Animator::GetInteger(int id) const {
  const int i = ParameterIndex(id, ParameterType::Int, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
// Accepts a parameter of any type and logs nothing, so it suits probing for optional ones.
bool Animator::HasParameter(int id) const { return EnsureRuntime() && bound_->FindParameter(id) >= 0; }

// --- layers and states --------------------------------------------------------

int Animator::layerCount() const { return EnsureRuntime() ? static_cast<int>(layers_.size()) : 0; }

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    Log::Error("Animator on \"" + owner().name + "\": no layer " + std::to_string(layer));
    return;
  }
  // A weight stored for layer 0 is returned by GetLayerWeight but does not change the pose, since
  // ApplyPose takes that layer at 1.
  layers_[layer].weight = Clamp01(weight);
}

// Fills a snapshot of the current or the incoming state. The times are copies, but the state
// pointer leads into the controller asset and must not be kept beyond it. A bad layer or an absent
// next state gives an info without a state, for which IsName is false and the name is empty.
AnimatorStateInfo Animator::Info(int layer, bool next) const {
  AnimatorStateInfo info;
  // layerCount also runs EnsureRuntime, so past this check bound_ is set and the layer index is
  // valid in it. Without a controller the count is 0 and every layer is refused.
  if (layer < 0 || layer >= layerCount()) {
    Log::Error("Animator on \"" + owner().name + "\": no layer " + std::to_string(layer));
    return info;
  }
  const LayerRuntime& rt = layers_[layer];
  const int index = next ? rt.next : rt.current;
  if (index < 0) return info;
  const AnimatorState& s = bound_->layers[layer].states[index];
  info.state = &s;
  info.nameHash = s.nameHash;
  info.normalizedTime = next ? rt.nextTime : rt.time;
  info.length = s.duration;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const { return Info(layer, false); }
AnimatorStateInfo Animator::GetNextStateInfo(int layer) const { return Info(layer, true); }

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

void Animator::Play(std::string_view stateName, int layer) {
  if (layer < 0 || layer >= layerCount()) {
    Log::Error("Animator on \"" + owner().name + "\": no layer " + std::to_string(layer));
    return;
  }
  const auto& states = bound_->layers[layer].states;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name != stateName) continue;
    LayerRuntime& rt = layers_[layer];
    rt.current = static_cast<int>(i);
    rt.time = 0.0f;
    // Playing a state cuts off a cross-fade in progress, so the layer is not left blending towards
    // the old destination.
    rt.next = -1;
    // Lets an event placed at time 0 of the state fire at the next advance; otherwise only events
    // after the start time count.
    rt.fresh = true;
    return;
  }
  Log::Error("Animator on \"" + owner().name + "\": layer " + std::to_string(layer) + " has no state \"" +
             std::string(stateName) + "\"");
}

void Animator::Play(int stateNameHash, int layer) {
  if (layer < 0 || layer >= layerCount()) {
    Log::Error("Animator on \"" + owner().name + "\": no layer " + std::to_string(layer));
    return;
  }
  // The first state with the hash wins, and the rest is left to the overload that takes a name.
  // The layer had to be checked before this, since the list is read here.
  for (const auto& state : bound_->layers[layer].states)
    if (state.nameHash == stateNameHash) return Play(state.name, layer);
  Log::Error("Animator on \"" + owner().name + "\": layer " + std::to_string(layer) + " has no state with id " +
             std::to_string(stateNameHash));
}

// --- state machines -----------------------------------------------------------

bool Animator::ConditionsHold(const StateTransition& t) const {
  // All conditions must hold, and an empty list holds at once, which leaves such a transition to
  // its exit time alone.
  for (const TransitionCondition& c : t.conditions) {
    const ParameterValue& v = values_[c.parameter];
    const bool isInt = bound_->parameters[c.parameter].type == ParameterType::Int;
    const float x = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::Greater: ok = x > c.threshold; break;
      case ConditionMode::Less: ok = x < c.threshold; break;
      // Compared as whole numbers, with the threshold's fraction cut off: 2.0 matches the integer
      // 2.
      case ConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
      case ConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
      case ConditionMode::If: ok = v.b; break;
      case ConditionMode::IfNot: ok = !v.b; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Tells whether the exit time was reached in the step from `from` to `to`, both in passes. A state
// that does not loop, or an exit time of 1 or more, only needs `to` to be at or past it, so it
// stays reached while conditions are awaited.
bool Animator::ExitTimeReached(const StateTransition& t, const AnimatorState& s, float from, float to,
                               bool fresh) const {
  if (!t.hasExitTime) return true;
  // A looping state offers an exit time below 1 once in every pass; otherwise it stays reached.
  if (s.loop && t.exitTime < 1.0f) {
    if (to - from >= 1.0f) return true;  // a whole pass was crossed, so its exit time was too
    const float firstPass = std::floor(from);
    // A step shorter than one pass touches two passes at most. With exit time 0.9, a step from
    // 1.95 to 2.92 misses 1.9, already behind it, but finds 2.9 in the second round.
    for (float pass = firstPass; pass <= firstPass + 1.0f; pass += 1.0f) {
      const float at = pass + t.exitTime;
      if ((at > from || (fresh && at >= from)) && at <= to) return true;
    }
    return false;
  }
  return to >= t.exitTime;
}

// Returns the first transition whose conditions and exit time are met, or null. Those from any
// state are tried before the current state's own, and list order decides within each group. `from`
// is passed in because rt.time has already been advanced.
const StateTransition* Animator::PickTransition(const AnimatorLayer& layer, const LayerRuntime& rt, float from) const {
  const AnimatorState& s = layer.states[rt.current];
  for (const StateTransition& t : layer.anyState) {
    // Without this, a condition that stays true would restart the state it has just led to, over
    // and over.
    if (t.destination == rt.current && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t) && ExitTimeReached(t, s, from, rt.time, rt.fresh)) return &t;
  }
  for (const StateTransition& t : s.transitions)
    if (ConditionsHold(t) && ExitTimeReached(t, s, from, rt.time, rt.fresh)) return &t;
  return nullptr;
}

void Animator::StartTransition(LayerRuntime& rt, const StateTransition& t) {
  // The transition that fires consumes its triggers; transitions that did not fire leave them set.
  for (const TransitionCondition& c : t.conditions)
    if (bound_->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter].b = false;
  // A cut has no fade to run. Handling it here also means that a layer with a next state has a
  // fade duration above 0, which ApplyPose divides by.
  if (t.duration <= 0.0f) {
    rt.current = t.destination;
    rt.time = 0.0f;
    rt.next = -1;
    rt.fresh = true;
    return;
  }
  // The old state stays current and keeps advancing under the fade; the new one takes its place in
  // AdvanceStateMachines once the fade has run out.
  rt.next = t.destination;
  rt.nextTime = 0.0f;
  rt.fadeElapsed = 0.0f;
  rt.fadeDuration = t.duration;
}

void Animator::AdvanceStateMachines(float deltaTime) {
  if (!EnsureRuntime()) return;
  // A negative step or speed counts as standing still, so state times never run backwards.
  const float dt = std::max(0.0f, deltaTime * speed);
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& layer = bound_->layers[li];
    LayerRuntime& rt = layers_[li];
    const AnimatorState& cur = layer.states[rt.current];
    const float from = rt.time;
    // Seconds become passes here: 0.1 s at state speed 1 with a duration of 2 adds 0.05.
    rt.time += dt * cur.speed / cur.duration;
    FireEvents(cur, from, rt.time, rt.fresh);
    if (rt.next >= 0) {
      const AnimatorState& nxt = layer.states[rt.next];
      const float nextFrom = rt.nextTime;
      rt.nextTime += dt * nxt.speed / nxt.duration;
      // A next time of exactly 0 marks the first step of the incoming state, so its events at time
      // 0 fire as well.
      FireEvents(nxt, nextFrom, rt.nextTime, nextFrom == 0.0f);
      rt.fadeElapsed += dt;
      if (rt.fadeElapsed >= rt.fadeDuration) {
        rt.current = rt.next;
        // The incoming state keeps the time it gathered during the fade, so its motion does not
        // jump back to the start.
        rt.time = rt.nextTime;
        rt.next = -1;
        // Its events at time 0 had their turn during the fade and must not fire again.
        rt.fresh = false;
      }
      continue;  // a cross-fade runs to its end before the next transition is looked at
    }
    // A cut sets fresh for the state it enters, so the flag is cleared only when no transition was
    // picked.
    if (const StateTransition* t = PickTransition(layer, rt, from)) StartTransition(rt, *t);
    else rt.fresh = false;
  }
  // Comes after all layers, so the motion uses the states and parameter values this frame's events
  // and transitions have left.
  ComputeRootMotion(deltaTime);
}

// --- events -------------------------------------------------------------------

void Animator::FireEvents(const AnimatorState& s, float from, float to, bool inclusive) {
  if (s.events.empty() || to < from) return;
  // Once per pass: a looping state fires each event again in each pass it crosses. Counted in whole
  // passes, at most kMaxEventPasses of them per frame (the latest): a very short or very fast state
  // would otherwise call its events thousands of times a frame, and once the time is too large for a
  // float to step by one pass, a float counter would never reach the end.
  const float firstPass = std::floor(from);
  // A state that does not loop has only pass 0. Once its time starts at 1 or beyond, firstPass
  // exceeds lastPass and nothing fires any more.
  const float lastPass = s.loop ? std::floor(to) : 0.0f;
  if (lastPass < firstPass) return;
  // A looping step from 0.2 to 40.5 covers passes 0 to 40; with a limit of 16 it starts at 25 and
  // still ends at 40.
  const float startPass = std::max(firstPass, lastPass - static_cast<float>(kMaxEventPasses - 1));
  const int passes = static_cast<int>(std::min(lastPass - startPass + 1.0f, static_cast<float>(kMaxEventPasses)));
  for (int k = 0; k < passes; ++k) {
    const float pass = startPass + static_cast<float>(k);
    for (const AnimationEvent& e : s.events) {
      const float at = pass + e.time;
      // The step leaves out its start and includes its end, so an event lying exactly on a frame
      // boundary fires in one frame and not again in the next. With `inclusive`, an event at the
      // start counts as well.
      if ((at > from || (inclusive && at >= from)) && at <= to) FireEvent(e);
    }
  }
}

void Animator::FireEvent(const AnimationEvent& e) {
  // A receiver that is switched off (a dead soldier's behaviours) is skipped quietly: the game switches
  // behaviours off at death while the reload or step playing goes on to its end. Only an event that no
  // component of the object declares is a fault of the content.
  int receivers = 0;
  SceneObject& obj = owner();
  // Index loop: a handler may add components.
  for (std::size_t i = 0; i < obj.components().size(); ++i) {
    // The component itself is held through a pointer, so c stays valid when a handler's additions
    // make the list reallocate.
    Component* c = obj.components()[i].get();
    const TypeInfo* type = c->typeInfo();
    const MethodInfo* m = type ? type->FindMethod(e.method) : nullptr;
    if (!m) continue;
    ++receivers;
    if (!c->isActiveAndEnabled()) continue;
    if (e.argument.is_null()) {
      World::Get().CallMethod(*c, e.method);
      continue;
    }
    std::any arg;
    // A bad argument skips this receiver only; the others may declare another argument type and
    // are still called.
    if (!m->argFromJson(e.argument, arg)) {
      Log::Error(bound_->file + ": event \"" + e.method + "\": argument does not fit " + m->argType);
      continue;
    }
    World::Get().CallMethod(*c, e.method, &arg);
  }
  if (receivers == 0)
    Log::Error("Animator on \"" + obj.name + "\" (" + bound_->file + "): event \"" + e.method + "\" has no receiver");
}

// --- root motion and velocity -------------------------------------------------

void Animator::ComputeRootMotion(float deltaTime) {
  // Only the first layer moves the body.
  deltaPosition_ = kZero3;
  // Motion is worked out afresh for each frame, so a state without root speeds leaves the body
  // where it is.
  deltaRotation_ = kIdentity;
  if (layers_.empty()) return;
  const LayerRuntime& rt = layers_[0];
  const AnimatorLayer& layer = bound_->layers[0];
  // During a cross-fade the motion switches over at the halfway point rather than blending: with a
  // fade of 0.3 s, the incoming state drives the body from 0.15 s on.
  const AnimatorState& s = layer.states[rt.next >= 0 && rt.fadeElapsed * 2.0f >= rt.fadeDuration ? rt.next : rt.current];
  const float dt = deltaTime * speed;
  if (s.rootSpeed != 0.0f) {
    // A parameter can scale the forward speed: root speed 2, parameter 0.5 and a step of 0.1 s
    // move the body by 0.1. The sideways speed is not scaled.
    const float scale = s.rootSpeedParameter >= 0 ? values_[s.rootSpeedParameter].f : 1.0f;
    deltaPosition_ = transform().forward() * (s.rootSpeed * scale * dt);
  }
  if (s.rootSideSpeed != 0.0f) deltaPosition_ += transform().right() * (s.rootSideSpeed * dt);
  // The parameter is a turn rate in radians per second about the up axis. A value of 1 over 0.1 s
  // turns by about 5.7 degrees.
  if (s.rootTurnParameter >= 0)
    deltaRotation_ = AngleAxis(values_[s.rootTurnParameter].f * kRadToDeg * dt, kUp);
}

// Hands the frame's motion to the first enabled component that declares OnRootMotion, or else
// moves the transform itself. A handler takes over completely: it runs even with applyRootMotion
// off, and the motion is then not applied here.
void Animator::ApplyRootMotion() {
  if (!bound_) return;
  SceneObject& obj = owner();
  for (std::size_t i = 0; i < obj.components().size(); ++i) {
    Component* c = obj.components()[i].get();
    if (c->typeInfo() && c->isActiveAndEnabled() && c->typeInfo()->FindMethod("OnRootMotion")) {
      World::Get().CallMethod(*c, "OnRootMotion");
      return;
    }
  }
  if (!applyRootMotion) return;
  if (deltaPosition_ != kZero3) transform().SetPosition(transform().position() + deltaPosition_);
  // The turn is multiplied from the left, so it goes about the world's up axis and not the body's
  // own.
  if (deltaRotation_ != kIdentity) transform().SetRotation(deltaRotation_ * transform().rotation());
}

void Animator::UpdateVelocity(float deltaTime) {
  const Vec3 p = transform().position();
  // Measured from where the transform really went, so movement by other code counts too. A frame
  // of zero length keeps the last velocity instead of dividing by 0.
  if (hasLastPosition_ && deltaTime > 0.0f) velocity_ = (p - lastPosition_) / deltaTime;
  lastPosition_ = p;
  hasLastPosition_ = true;
}

// --- bones, poses, IK -----------------------------------------------------------

void Animator::OnCreate() { Prepare(); }

// Loads skeleton and model, creates bones if asked, puts them in the rest pose and binds bones and
// clips. Both creation and scene load call it, and the second call returns at once if the fields
// are unchanged.
void Animator::Prepare() {
  // Done once for what the fields name now; a creation after the fields changed since does it again.
  if (prepared_ && preparedSkeleton_ == skeleton && preparedModel_ == model && preparedBuild_ == buildBones) return;
  // Noted before loading, so a failed load is not tried anew by every later call with the same
  // fields.
  prepared_ = true;
  preparedSkeleton_ = skeleton;
  preparedModel_ = model;
  preparedBuild_ = buildBones;
  skeletonAsset_.reset();
  modelAsset_.reset();
  if (!skeleton.empty()) {
    skeletonAsset_ = HumanSkeleton::Load(skeleton);
    // The bones must exist before the model's proportions are applied and before BindBones looks
    // them up by path.
    if (skeletonAsset_ && buildBones) BuildHumanoidBones(owner(), *skeletonAsset_);
  }
  if (!model.empty() && skeletonAsset_) {
    // The model's joints are matched through the skeleton's roles, so a model without a loaded
    // skeleton is left out.
    modelAsset_ = Model::Load(model, &skeletonAsset_->roles);
    // The bones take the model's proportions, so its skin fits them.
    if (modelAsset_)
      for (const HumanSkeleton::Bone& b : skeletonAsset_->bones)
        if (const ModelJoint* j = modelAsset_->JointFor(b.role))
          if (Transform* t = transform().Find(b.path)) {
            t->SetLocalPosition(j->restPosition);
            t->SetLocalRotation(j->restRotation);
          }
  }
  // Has to follow the model's rest pose, because it records the bones' present rotations and hips
  // position as the rest values that posing starts from.
  BindBones();
  // The states' clips are looked up now, at load, not in the frame the character is first posed.
  if (EnsureRuntime()) BindClips();
}

void Animator::OnEnable() {
  if (AnimationService* service = AnimationService::Current()) service->Register(*this);
  // Where the object was before it was disabled no longer counts, so a move made meanwhile does
  // not show up as a burst of speed.
  hasLastPosition_ = false;
}

// Finds each role's bone by path and records its rest transform. A bone missing from the hierarchy
// leaves its role empty, which GetBoneTransform answers with null and ApplyPose skips.
void Animator::BindBones() {
  bonesBound_ = true;
  bones_.fill(Ref<SceneObject>());
  if (!skeletonAsset_ && !skeleton.empty()) skeletonAsset_ = HumanSkeleton::Load(skeleton);
  if (!skeletonAsset_) return;
  for (const HumanSkeleton::Bone& b : skeletonAsset_->bones) {
    Transform* t = transform().Find(b.path);
    if (!t) continue;
    const int r = static_cast<int>(b.role);
    bones_[r].Reset(&t->owner());
    restRotation_[r] = t->localRotation();
    if (b.role == HumanBone::Hips) hipsRestPosition_ = t->localPosition();
  }
}

Transform* Animator::GetBoneTransform(HumanBone role) const {
  const int r = static_cast<int>(role);
  if (r < 0 || r >= kHumanBoneCount) return nullptr;
  SceneObject* o = bones_[r].Get();
  return o ? &o->transform() : nullptr;
}

// One layer's pose for one state: local rotations of the roles it moves, and the hips position.
struct Animator::LayerPose {
  std::array<Quat, kHumanBoneCount> rotation;
  // Bit r is set when rotation[r] holds a value; other entries are stale or unset and must not be
  // read.
  std::uint32_t mask = 0;
  Vec3 hips{0.0f};
  bool movesHips = false;
};

// Fills one clip pointer per layer and state, in the controller's own order, so ApplyPose can
// index it with the state numbers. The pointers come from modelAsset_, so a change of model or
// controller needs a new binding. Null means the state uses its procedural pose, if it has one.
void Animator::BindClips() {
  clipsBoundTo_ = bound_;
  stateClips_.assign(bound_->layers.size(), {});
  for (std::size_t li = 0; li < bound_->layers.size(); ++li) {
    const AnimatorLayer& layer = bound_->layers[li];
    stateClips_[li].assign(layer.states.size(), nullptr);
    for (std::size_t si = 0; si < layer.states.size(); ++si) {
      const AnimatorState& st = layer.states[si];
      if (st.clip.empty() || !modelAsset_) continue;
      stateClips_[li][si] = modelAsset_->FindClip(st.clip);
      if (!stateClips_[li][si])
        Log::Error(owner().name + ": " + model + " has no clip \"" + st.clip + "\" for state \"" + st.name + "\" of " +
                   bound_->file + (st.pose.empty() ? "" : " (its pose stands in)"));
    }
  }
}

// Samples one state into `out`, from its clip if it has one and otherwise from its procedural
// pose. With neither, the mask stays 0 and the state moves nothing.
void Animator::SampleState(const AnimatorState& s, const AnimationClip* clip, float time, LayerPose& out) const {
  out.mask = 0;
  out.movesHips = false;
  if (clip) {
    // The clip is stretched over one pass of the state, so the controller keeps its timing and events.
    const float phase = s.loop ? time - std::floor(time) : Clamp01(time);
    // For a clip of duration 4, time 2.25 gives position 1 when the state loops; without looping,
    // any time past 1 holds the clip's end.
    clip->Sample(phase * clip->duration, out.rotation, &out.mask, &out.hips, &out.movesHips);
    return;
  }
  if (s.poseId < 0) return;
  PoseSample p;
  SamplePose(s.poseId, time, p);
  out.mask = p.mask;
  // Procedural offsets are relative to the rest rotation, while clip rotations are used as
  // sampled.
  for (int r = 0; r < kHumanBoneCount; ++r)
    if (p.mask & (1u << r)) out.rotation[r] = restRotation_[r] * p.offset[r];
  out.hips = hipsRestPosition_ - Vec3(0.0f, p.hipsDrop, 0.0f);
  out.movesHips = p.hipsDrop != 0.0f;
}

// Blends the layers from first to last over the rest pose and writes the result to the bones.
// Within a layer the current and next states are mixed by fade progress, then that mix is laid
// over the earlier layers by the layer's weight.
void Animator::ApplyPose() {
  if (!proceduralPoses || !bound_ || !bonesBound_) return;
  // SetController may have swapped the controller since the last binding, and the old table would
  // not fit the new states.
  if (clipsBoundTo_ != bound_) BindClips();
  // Rotations are the bones' local rotations; a role no layer moves keeps its rest rotation.
  std::array<Quat, kHumanBoneCount> pose = restRotation_;
  std::uint32_t posed = 0;
  Vec3 hips = hipsRestPosition_;
  LayerPose a, b;
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    const LayerRuntime& rt = layers_[li];
    const float weight = li == 0 ? 1.0f : rt.weight;
    if (weight <= 0.0f) continue;
    const AnimatorLayer& layer = bound_->layers[li];
    const std::vector<const AnimationClip*>& clips = stateClips_[li];
    SampleState(layer.states[rt.current], clips[rt.current], rt.time, a);
    float fade = 0.0f;
    // b is reused from layer to layer, so without this a layer that is not fading would pick up
    // the previous layer's next state.
    b.mask = 0;
    b.movesHips = false;
    if (rt.next >= 0) {
      SampleState(layer.states[rt.next], clips[rt.next], rt.nextTime, b);
      fade = Clamp01(rt.fadeElapsed / rt.fadeDuration);
    }
    const std::uint32_t mask = a.mask | b.mask;
    for (int r = 0; r < kHumanBoneCount; ++r) {
      const std::uint32_t bit = 1u << r;
      if (!(mask & bit)) continue;
      // A role that only one of the two states moves fades from or to what the earlier layers gave
      // it, so it does not snap when the mask changes.
      const Quat qa = (a.mask & bit) ? a.rotation[r] : pose[r];
      const Quat qb = (b.mask & bit) ? b.rotation[r] : pose[r];
      const Quat layered = fade > 0.0f ? Slerp(qa, qb, fade) : qa;
      pose[r] = weight >= 1.0f ? layered : Slerp(pose[r], layered, weight);
      posed |= bit;
    }
    // The first layer always places the hips (at rest when its state does not move them).
    if (a.movesHips || b.movesHips || li == 0) {
      const Vec3 ha = a.movesHips ? a.hips : hipsRestPosition_;
      const Vec3 hb = b.movesHips ? b.hips : hipsRestPosition_;
      // If only the next state lowers the hips, by 0.2, they sit 0.1 below rest at half the fade.
      const Vec3 layered = ha + (hb - ha) * fade;
      hips = hips + (layered - hips) * weight;
    }
  }
  if (!posed) return;  // a controller without poses leaves the bones to other code
  // Every bone is rewritten each frame, so corrections made after the pose never pile up.
  for (int r = 0; r < kHumanBoneCount; ++r) {
    SceneObject* o = bones_[r].Get();
    if (!o) continue;
    o->transform().SetLocalRotation(pose[r]);
    // Only the hips take a position; the other bones keep their local offsets, so limb lengths do
    // not change.
    if (r == static_cast<int>(HumanBone::Hips)) o->transform().SetLocalPosition(hips);
  }
}

// Calls OnIKPass once for each layer marked for it, on the enabled components that have started
// and ask for the hook. Running after ApplyPose lets their corrections build on this frame's
// finished pose.
void Animator::RunIKPass() {
  if (!bound_) return;
  SceneObject& obj = owner();
  for (std::size_t li = 0; li < bound_->layers.size(); ++li) {
    if (!bound_->layers[li].ikPass) continue;
    for (std::size_t i = 0; i < obj.components().size(); ++i) {
      Component* c = obj.components()[i].get();
      if ((c->hookMask() & kHookIKPass) && c->started() && c->isActiveAndEnabled()) c->OnIKPass(static_cast<int>(li));
    }
  }
}

}  // namespace peek
