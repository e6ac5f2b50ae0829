// Scene object activity and component attachment.
#include "platform/core/SceneObject.h"

#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

// Keeps each object's cached hierarchy activity in step with its own flag and its parent's, and
// ties added components to their owner. SetActive and OnParentChanged both lead to
// RefreshActiveInHierarchy, which carries a change down the transform tree. The world is told of
// changes and new components only while the object is live.
SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
  // Components go before the transform links are gone; no hooks run here.
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (live_) World::Get().NoteStructureChange();
  RefreshActiveInHierarchy(true);
}

void SceneObject::OnParentChanged() {
  if (live_) World::Get().NoteStructureChange();
  RefreshActiveInHierarchy(true);
}

void SceneObject::RefreshActiveInHierarchy(bool notify) {
  Transform* p = transform_.parent();
  // Reads only the direct parent's cached value, so a parent must be refreshed before its
  // children.
  bool now = activeSelf_ && (!p || p->owner().activeInHierarchy_);
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed && notify && live_ && !dying_) {
    World& w = World::Get();
    if (!now) w.OnObjectDeactivated(*this);
    for (std::size_t i = 0; i < components_.size(); ++i) w.OnComponentActivityChanged(*components_[i], now);
  }
  // An unchanged value ends a notifying walk, as nothing below depends on anything else here;
  // without notify the whole subtree is recomputed.
  if (changed || !notify)
    for (Transform* child : transform_.children()) child->owner().RefreshActiveInHierarchy(notify);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  components_.push_back(std::move(component));
  AttachComponent(c);
  return c;
}

void SceneObject::AttachComponent(Component* c) {
  c->owner_ = this;
  if (!c->classId_) c->classId_ = ClassIdOf(typeid(*c));
  if (!c->type_) {
    c->type_ = TypeRegistry::Get().Find(typeid(*c));
    // A registered type's mask replaces one set earlier by the templates; an unregistered type
    // keeps its own.
    if (c->type_) c->hooks_ = c->type_->hooks;
  }
  if (live_) {
    World& w = World::Get();
    w.RegisterComponent(*c);
    if (activeInHierarchy_) w.OnComponentActivityChanged(*c, true);
  }
}

}  // namespace peek
