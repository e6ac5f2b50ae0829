// Components: the behaviours attached to scene objects, and the hooks the frame calls on them.
// A component type overrides only the hooks it needs; the frame skips the rest without a call.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace peek {

class SceneObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

// Bits of the hooks a component type overrides.
enum HookBit : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookPhysicsStep = 1u << 2,
  kHookStart = 1u << 3,
  kHookIKPass = 1u << 4,
  kHookInterfacePass = 1u << 5,
  kHookTrigger = 1u << 6,
  kHookCollision = 1u << 7,
  kHookApplicationPause = 1u << 8,
  kHookSceneLoaded = 1u << 9,
  // The hooks the frame walks over its component list for.
  kFrameHooks = kHookUpdate | kHookLateUpdate | kHookPhysicsStep | kHookInterfacePass,
};

class Component : public Object {
public:
  Component() = default;
  ~Component() override = default;

  SceneObject& owner() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Scheduled calls of this component's own methods, by registered name, on the game clock.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Timed routines; they end with this component's object (destroyed or deactivated).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // The registered type of this component, or nullptr for an unregistered type.
  const TypeInfo* typeInfo() const { return type_; }
  // Exact id of this component's C++ class (see ComponentCast); 0 until it is attached to an object.
  std::uint32_t classId() const { return classId_; }
  std::uint32_t hookMask() const { return hooks_; }
  bool started() const { return started_; }
  int runningRoutines() const { return routineCount_; }

  // Lifecycle hooks, in the order a frame calls them.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnIKPass(int layerIndex) {}
  virtual void OnInterfacePass() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnDestroy() {}
  // Once, when the scene that brought this component in has loaded, before its first frame; also on
  // inactive objects. For building ahead what first activation would otherwise build in a frame of play.
  virtual void OnSceneLoaded() {}

private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint32_t hooks_ = 0;
  std::uint32_t classId_ = 0;
  std::uint64_t liveSeq_ = 0;  // order in which the world registered it
  // Places in the world's component lists, so forgetting a component needs no search (kNotListed: none).
  static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};
  std::uint32_t listSlot_ = kNotListed;
  std::uint32_t classSlot_ = kNotListed;
  std::uint32_t hookSlot_ = kNotListed;  // in World::frameHooked_
  bool enabled_ = true;
  bool created_ = false;      // OnCreate has run
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  int routineCount_ = 0;
};

// Computes which hooks T overrides, from the declared types of its hook members.
template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= kHookPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>) m |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::OnIKPass), void (Component::*)(int)>) m |= kHookIKPass;
  if constexpr (!std::is_same_v<decltype(&T::OnInterfacePass), void (Component::*)()>) m |= kHookInterfacePass;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
    m |= kHookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>)
    m |= kHookCollision;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
    m |= kHookApplicationPause;
  if constexpr (!std::is_same_v<decltype(&T::OnSceneLoaded), void (Component::*)()>) m |= kHookSceneLoaded;
  return m;
}

// A small number for each C++ class of component, handed out on first sight (1, 2, ...). Two components
// with the same id have the same most-derived class, so any cast answer for one holds for the other.
std::uint32_t ClassIdOf(const std::type_info& type);

// Class ids below this are answered from a table; the game has a few hundred component classes.
inline constexpr std::uint32_t kCastTableSize = 2048;

// dynamic_cast<T*>(c), asked of the C++ runtime once per class of c and then read from a table: the
// per-frame component walks would otherwise spend their time in the runtime's type-name compares.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!requires(Component* p) { static_cast<T*>(p); }) {
    return dynamic_cast<T*>(c);  // not reachable by a plain downcast (an interface, a virtual base)
  } else {
    if (!c) return nullptr;
    const std::uint32_t id = c->classId();
    if (id == 0 || id >= kCastTableSize) return dynamic_cast<T*>(c);
    // By class id: 1 is a T, 2 is not, 0 not asked yet. Static storage, so a class met for the first time in
    // play costs no heap allocation.
    static std::uint8_t known[kCastTableSize];
    std::uint8_t& k = known[id];
    if (k == 0) k = dynamic_cast<T*>(c) != nullptr ? 1 : 2;
    return k == 1 ? static_cast<T*>(c) : nullptr;
  }
}

}  // namespace peek

#include "platform/core/SceneObject.h"

namespace peek {
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
}  // namespace peek
