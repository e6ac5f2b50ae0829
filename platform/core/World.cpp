// The world's frame loop, object lifecycle and scene loading.
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/WorldInternals.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
std::unique_ptr<World>& WorldSlot() {
  static std::unique_ptr<World> world;
  return world;
}
}  // namespace

World& World::Get() {
  auto& w = WorldSlot();
  if (!w) w = std::make_unique<World>();
  return *w;
}

void World::Reset() {
  auto& w = WorldSlot();
  w.reset();
  w = std::make_unique<World>();
}

World::World() : impl_(std::make_unique<Impl>()) {
  components_.reserve(1024);
  objects_.reserve(1024);
  // Room for what a level starts in its first minutes, taken now rather than in a frame of play.
  impl_->routines.reserve(256);
  PrewarmRoutineFrames();
}

World::~World() {
  // Tear down without hooks: the process or test is ending.
  for (auto& r : impl_->routines) r.second.handle.destroy();
  impl_->routines.clear();
  objects_.clear();
}

SceneObject* ObjectBatch::Create(std::string name, SceneObject* parent) {
  objects.push_back(std::make_unique<SceneObject>(std::move(name)));
  SceneObject* o = objects.back().get();
  if (parent) o->transform().SetParent(&parent->transform(), false);
  return o;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  ObjectBatch batch;
  SceneObject* o = batch.Create(std::move(name), parent);
  Commit(batch);
  return o;
}

void World::Commit(ObjectBatch& batch) {
  std::size_t first = objects_.size();
  for (auto& o : batch.objects) {
    o->live_ = true;
    objects_.push_back(std::move(o));
  }
  batch.objects.clear();
  for (std::size_t i = first; i < objects_.size(); ++i) objects_[i]->RefreshActiveInHierarchy(false);
  for (std::size_t i = first; i < objects_.size(); ++i)
    for (auto& c : objects_[i]->components_) RegisterComponent(*c);
  for (std::size_t i = first; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (!o.activeInHierarchy_) continue;
    for (std::size_t k = 0; k < o.components_.size(); ++k) CreateHooks(*o.components_[k]);
  }
}

void World::RegisterComponent(Component& c) {
  c.liveSeq_ = nextLiveSeq_++;
  components_.push_back(&c);
  if (c.classId_ >= byClass_.size()) byClass_.resize(c.classId_ + 1u);
  byClass_[c.classId_].push_back(&c);
}

void World::ForgetComponent(Component* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) *it = nullptr;
  if (c->classId_ < byClass_.size()) {
    auto& list = byClass_[c->classId_];
    // Searched from the back: what goes is most often what came last (effects, shots).
    auto at = std::find(list.rbegin(), list.rend(), c);
    if (at != list.rend()) *at = nullptr;
  }
  impl_->componentsDirty = true;
}

void World::CompactComponentLists() {
  if (!impl_->componentsDirty) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (auto& list : byClass_) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  impl_->componentsDirty = false;
}

void World::CreateHooks(Component& c) {
  if (!c.owner_->live_ || c.owner_->dying_ || !c.owner_->activeInHierarchy_) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_) {
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      impl_->startQueue.emplace_back(&c);
    }
  }
}

void World::OnComponentActivityChanged(Component& c, bool nowActive) {
  if (!c.owner_->live_) return;
  if (nowActive) {
    CreateHooks(c);
  } else if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void World::OnObjectDeactivated(SceneObject& obj) {
  if (obj.live_) KillRoutinesOf(obj);
}

void World::Destroy(SceneObject* obj, float delaySeconds) {
  if (!obj || obj->destroyQueued_) return;
  if (delaySeconds > 0.0f) {
    impl_->delayedDestroys.push_back({clock_.time + delaySeconds, Ref<SceneObject>(obj), {}});
    return;
  }
  obj->destroyQueued_ = true;
  impl_->destroyQueue.push_back({0.0, Ref<SceneObject>(obj), {}});
  destroyPending_ = true;
}

void World::Destroy(Component* c, float delaySeconds) {
  if (!c || c->destroyQueued_) return;
  if (delaySeconds > 0.0f) {
    impl_->delayedDestroys.push_back({clock_.time + delaySeconds, {}, Ref<Component>(c)});
    return;
  }
  c->destroyQueued_ = true;
  impl_->destroyQueue.push_back({0.0, {}, Ref<Component>(c)});
  destroyPending_ = true;
}

void World::DestroyImmediate(SceneObject* obj) {
  if (obj) DestroyNow(*obj);
}

void World::KeepAcrossLoads(SceneObject* obj) {
  if (!obj) return;
  Transform* root = obj->transform().root();
  if (root != &obj->transform())
    Log::Warning("kept across loads: \"" + obj->name + "\" is not a root object; keeping its root");
  struct Mark {
    static void Run(SceneObject& o) {
      o.persistent_ = true;
      for (Transform* c : o.transform().children()) Run(c->owner());
    }
  };
  Mark::Run(root->owner());
}

void World::DestroyNow(SceneObject& root) {
  // Hooks first, over the whole subtree, while every object still exists.
  std::vector<SceneObject*> subtree;
  struct Collect {
    static void Run(SceneObject& o, std::vector<SceneObject*>& acc) {
      acc.push_back(&o);
      for (Transform* c : o.transform().children()) Run(c->owner(), acc);
    }
  };
  Collect::Run(root, subtree);
  if (root.live_) {
    KillRoutinesOf(root);
    for (SceneObject* o : subtree) {
      for (auto& c : o->components_) {
        c->destroyQueued_ = true;
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
      }
    }
    for (SceneObject* o : subtree)
      for (auto& c : o->components_)
        if (c->created_) c->OnDestroy();
  }
  // Marked dying before the unlink: leaving an inactive parent must not run enable hooks on the way out.
  for (SceneObject* o : subtree) {
    o->destroyQueued_ = true;
    o->dying_ = true;
  }
  root.transform().SetParent(nullptr, false);
  for (SceneObject* o : subtree) RemoveObjectRecords(*o);
  // Children are deleted with their own records; unlink them first so no destructor walks freed parents.
  for (SceneObject* o : subtree) {
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
  }
  // Only this subtree goes: other objects queued for destruction still get their hooks.
  auto dead = [](const std::unique_ptr<SceneObject>& p) { return p->dying_; };
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), dead), objects_.end());
}

void World::RemoveObjectRecords(SceneObject& obj) {
  if (!obj.live_) return;
  for (auto& c : obj.components_) ForgetComponent(c.get());
}

void World::FlushDestroys() {
  // Delayed destroys that came due join this frame's queue.
  auto& delayed = impl_->delayedDestroys;
  for (std::size_t i = 0; i < delayed.size();) {
    if (delayed[i].due <= clock_.time) {
      auto entry = delayed[i];
      delayed[i] = delayed.back();
      delayed.pop_back();
      if (SceneObject* o = entry.object.Get()) Destroy(o);
      if (Component* c = entry.component.Get()) Destroy(c);
    } else {
      ++i;
    }
  }
  if (!destroyPending_) return;
  destroyPending_ = false;
  auto queue = std::move(impl_->destroyQueue);
  impl_->destroyQueue.clear();
  for (auto& e : queue) {
    if (SceneObject* o = e.object.Get()) DestroyNow(*o);
  }
  for (auto& e : queue) {
    Component* c = e.component.Get();
    if (!c) continue;
    SceneObject& o = c->owner();
    StopRoutines(*c);
    CancelAllInvokes(*c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->created_) c->OnDestroy();
    ForgetComponent(c);
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
  }
  CompactComponentLists();
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag == tag) out.push_back(o.get());
  return out;
}

static SceneObject* FindByPath(const std::vector<std::unique_ptr<SceneObject>>& objects, std::string_view path,
                               bool includeInactive) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : objects) {
    if (o->destroyQueued()) continue;
    if (slash == std::string_view::npos) {
      // A bare name matches any object of that name.
      if (o->name == first && (includeInactive || o->activeInHierarchy())) return o.get();
    } else if (!o->transform().parent() && o->name == first) {
      Transform* t = o->transform().Find(rest);
      if (t && (includeInactive || t->owner().activeInHierarchy())) return &t->owner();
    }
  }
  return nullptr;
}

SceneObject* World::Find(std::string_view nameOrPath) const { return FindByPath(objects_, nameOrPath, false); }
SceneObject* World::FindIncludingInactive(std::string_view path) const { return FindByPath(objects_, path, true); }

std::vector<SceneObject*> World::Roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (!o->transform().parent() && !o->destroyQueued_) out.push_back(o.get());
  return out;
}

void World::AddService(EngineService* service) {
  if (!service || std::find(services_.begin(), services_.end(), service) != services_.end()) return;
  services_.push_back(service);
  std::stable_sort(services_.begin(), services_.end(),
                   [](EngineService* a, EngineService* b) { return a->Priority() < b->Priority(); });
}

void World::RemoveService(EngineService* service) {
  services_.erase(std::remove(services_.begin(), services_.end(), service), services_.end());
}

void World::ForEachLiveComponent(std::uint32_t hookBit, const std::function<void(Component&)>& fn) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && (c->hooks_ & hookBit) && c->started_ && c->isActiveAndEnabled()) fn(*c);
  }
}

void World::SetApplicationPaused(bool paused) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && (c->hooks_ & kHookApplicationPause) && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
  for (EngineService* s : services_) s->OnPause(paused);
}

}  // namespace peek
