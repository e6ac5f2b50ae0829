// The soldier's behaviour manager: shared references and the per-frame dispatch to the running behaviour.
#include "soldier/BasicBehaviour.h"

#include <algorithm>

#include "combat/ThirdPersonOrbitCam.h"
#include "platform/anim/Animator.h"
#include "soldier/GenericBehaviour.h"

// Keeps a list of the behaviours on the soldier's object and hands each update, physics step and
// late update to the ones whose turn it is. Every one of these hooks refreshes the list first,
// then lets Dispatch pick either the overriding behaviours or those whose code equals the current
// one. Behaviours steer that choice through the register, override and revoke calls, and through
// the public behaviourLocked. The list is refreshed repeatedly because components can come and go
// after OnCreate.
void BasicBehaviour::OnCreate() {
  anim = GetComponent<peek::Animator>();
  if (playerCamera) camScript = playerCamera->GetComponent<ThirdPersonOrbitCam>();
  CollectBehaviours();
}

// The component count is an upper bound on the behaviours this object can hold, so the lists
// normally need not grow during play.
void BasicBehaviour::OnSceneLoaded() {
  const std::size_t n = owner().components().size();
  behaviours_.reserve(n);
  overriding_.reserve(n);
  dispatchScratch_.reserve(n);
}

void BasicBehaviour::CollectBehaviours() {
  const auto& components = owner().components();
  // Comparing sizes alone would miss one component destroyed and another added between two looks,
  // so a dead reference forces a new collection too.
  bool lost = std::any_of(behaviours_.begin(), behaviours_.end(), [](const auto& b) { return !b; });
  if (components.size() == componentsSeen_ && !lost) return;
  componentsSeen_ = components.size();
  behaviours_.clear();
  for (const auto& c : components) {
    auto* b = dynamic_cast<GenericBehaviour*>(c.get());
    if (!b) continue;
    // One made before the manager found no manager when it was created.
    if (!b->behaviourManager) b->behaviourManager = this;
    behaviours_.emplace_back(b);
  }
}

void BasicBehaviour::RegisterDefaultBehaviour(int behaviourCode) {
  defaultBehaviour_ = behaviourCode;
  currentBehaviour_ = behaviourCode;
}

// Takes over only from the default. With default 5, registering 9 makes 9 current; registering 7
// then changes nothing, and 7 has to register again once 9 has unregistered.
void BasicBehaviour::RegisterBehaviour(int behaviourCode) {
  if (currentBehaviour_ == defaultBehaviour_) currentBehaviour_ = behaviourCode;
}

// Ignored unless the code is the current one, so a behaviour that never got its turn cannot end
// another's.
void BasicBehaviour::UnregisterBehaviour(int behaviourCode) {
  if (currentBehaviour_ == behaviourCode) currentBehaviour_ = defaultBehaviour_;
}

bool BasicBehaviour::OverrideWithBehaviour(GenericBehaviour* behaviour) {
  // Refusing a duplicate keeps one entry per behaviour, so a single revoke is enough to end its
  // override.
  if (!behaviour || IsOverriding(behaviour)) return false;
  overriding_.emplace_back(behaviour);
  return true;
}

bool BasicBehaviour::RevokeOverridingBehaviour(GenericBehaviour* behaviour) {
  const auto it = std::find_if(overriding_.begin(), overriding_.end(),
                               [&](const peek::Ref<GenericBehaviour>& r) { return r.Get() == behaviour; });
  if (it == overriding_.end()) return false;
  overriding_.erase(it);
  return true;
}

bool BasicBehaviour::IsOverriding(GenericBehaviour* behaviour) const {
  // Null asks whether anything overrides at all.
  if (!behaviour) return !overriding_.empty();
  return std::any_of(overriding_.begin(), overriding_.end(),
                     [&](const peek::Ref<GenericBehaviour>& r) { return r.Get() == behaviour; });
}

bool BasicBehaviour::IsCurrentBehaviour(int behaviourCode) const { return currentBehaviour_ == behaviourCode; }

bool BasicBehaviour::IsMoving() const { return h != 0.0f || v != 0.0f; }
bool BasicBehaviour::IsHorizontalMoving() const { return h != 0.0f; }

namespace {
// Overriding behaviours run while any overrides and no behaviour holds a lock; otherwise only the current.
// `scratch` keeps its capacity between calls, so the snapshot costs no allocation once warm.
template <class Fn>
void Dispatch(const std::vector<peek::Ref<GenericBehaviour>>& all, const std::vector<peek::Ref<GenericBehaviour>>& overriding,
              std::vector<peek::Ref<GenericBehaviour>>& scratch, int behaviourLocked, int current, Fn fn) {
  if (!overriding.empty() && behaviourLocked == 0) {
    // Revoking erases from overriding_, which would invalidate a loop running directly over that
    // vector.
    scratch.assign(overriding.begin(), overriding.end());  // a hook may revoke itself
    for (const auto& b : scratch)
      if (b && b->isActiveAndEnabled()) fn(*b);
    scratch.clear();
    return;
  }
  // While current is still 0 no created behaviour matches, since GenericBehaviour::OnCreate
  // replaces a zero code with 1.
  for (const auto& b : all)
    if (b && b->isActiveAndEnabled() && b->behaviourCode == current) fn(*b);
}
}  // namespace

// The soldier has no stick: h and v are written by the behaviours and controls, not read from the input.
void BasicBehaviour::OnUpdate() {
  CollectBehaviours();
  Dispatch(behaviours_, overriding_, dispatchScratch_, behaviourLocked, currentBehaviour_, [](GenericBehaviour& b) { b.LocalUpdate(); });
}

void BasicBehaviour::OnPhysicsStep() {
  CollectBehaviours();
  Dispatch(behaviours_, overriding_, dispatchScratch_, behaviourLocked, currentBehaviour_,
           [](GenericBehaviour& b) { b.LocalFixedUpdate(); });
}

void BasicBehaviour::OnLateUpdate() {
  CollectBehaviours();
  Dispatch(behaviours_, overriding_, dispatchScratch_, behaviourLocked, currentBehaviour_,
           [](GenericBehaviour& b) { b.LocalLateUpdate(); });
}

void BasicBehaviour::Describe(peek::TypeBuilder<BasicBehaviour>& t) {
  t.Field("playerCamera", &BasicBehaviour::playerCamera)
      .Field("turnSmoothing", &BasicBehaviour::turnSmoothing).Range(0, 1)
      .Field("sprintFOV", &BasicBehaviour::sprintFOV)
      .Field("h", &BasicBehaviour::h).Range(-1, 1)
      .Field("v", &BasicBehaviour::v).Range(-1, 1)
      .Field("behaviourLocked", &BasicBehaviour::behaviourLocked);
}
