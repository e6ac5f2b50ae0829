// Scene objects: a name, a tag, a layer, an active flag, a transform and the components attached to it.
// Objects are owned by the world (or by a template while they are a prototype); code holds Ref<SceneObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace peek {

class Component;
class World;

class SceneObject : public Object {
public:
  explicit SceneObject(std::string objectName = "Object");
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  ///< 0..31

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Live: part of the running world (hooks run). Prototypes (template contents) and objects being
  // loaded are not live.
  bool live() const { return live_; }
  bool persistent() const { return persistent_; }
  bool destroyQueued() const { return destroyQueued_; }

  template <class T, class... Args> T* AddComponent(Args&&... args);
  // Adds a component made elsewhere (the type registry's factory); returns it.
  Component* AddComponent(std::unique_ptr<Component> component);
  // Adds a component of type T made beforehand (at a scene load, so that adding it in play allocates less).
  template <class T> T* AddMadeComponent(std::unique_ptr<T> component);
  // Room for `count` components, so that adding up to that many allocates no list.
  void ReserveComponents(std::size_t count) { components_.reserve(count); }
  template <class T> T* GetComponent() const;
  template <class T> void GetComponents(std::vector<T*>& out) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Calls fn(T&) for the components of this object and its descendants in the order GetComponentsInChildren
  // lists them, without building the list (no allocation: for frames of play).
  template <class T, class F> void ForEachComponentInChildren(F&& fn, bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Called by Transform when the parent changes; refreshes the cached hierarchy activity.
  void OnParentChanged();

private:
  friend class World;
  friend class Component;
  void RefreshActiveInHierarchy(bool notify);
  void AttachComponent(Component* c);

  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool persistent_ = false;
  bool destroyQueued_ = false;
  bool dying_ = false;  // inside World::DestroyNow: removed from the world once its hooks have run
  std::size_t worldSlot_ = 0;  // place in the world's object list while live
};

}  // namespace peek

#include "platform/core/Component.h"

namespace peek {

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  raw->hooks_ = HookMaskOf<T>();
  AddComponent(std::move(c));
  return raw;
}

template <class T>
T* SceneObject::AddMadeComponent(std::unique_ptr<T> component) {
  static_assert(std::is_base_of_v<Component, T>);
  T* raw = component.get();
  raw->hooks_ = HookMaskOf<T>();
  AddComponent(std::unique_ptr<Component>(std::move(component)));
  return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyQueued_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (!c->destroyQueued_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->owner().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  struct Walk {
    static void Run(const SceneObject& o, bool inactive, std::vector<T*>& acc) {
      if (!inactive && !o.activeInHierarchy()) return;
      o.GetComponents<T>(acc);
      for (Transform* child : o.transform().children()) Run(child->owner(), inactive, acc);
    }
  };
  Walk::Run(*this, includeInactive, out);
  return out;
}

template <class T, class F>
void SceneObject::ForEachComponentInChildren(F&& fn, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  // Index loops: fn may add components or children (appended) while we walk.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i].get(); c && !c->destroyQueued_)
      if (auto* t = ComponentCast<T>(c)) fn(*t);
  const auto& kids = transform_.children();
  for (std::size_t i = 0; i < kids.size(); ++i) kids[i]->owner().ForEachComponentInChildren<T>(fn, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->owner().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace peek
