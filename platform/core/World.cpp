// The world's frame loop, object lifecycle and scene loading.
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/WorldInternals.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
// A function-local static is built on first use, so the slot exists however early other code asks
// for the world.
std::unique_ptr<World>& WorldSlot() {
  static std::unique_ptr<World> world;
  return world;
}
}  // namespace

// The world is made lazily here, so a caller gets one even when nothing has called Reset before.
World& World::Get() {
  auto& w = WorldSlot();
  if (!w) w = std::make_unique<World>();
  return *w;
}

// The old world is fully destroyed before the new one is constructed, so the two never overlap.
// References from an earlier Get() dangle afterwards.
void World::Reset() {
  auto& w = WorldSlot();
  w.reset();
  w = std::make_unique<World>();
}

World::World() : impl_(std::make_unique<Impl>()) {
  // Counting starts at 1, so a cache that begins with serial 0 matches no world.
  static std::uint64_t worldsMade = 0;
  serial_ = ++worldsMade;
  components_.reserve(1024);
  objects_.reserve(1024);
  // Room for what a level starts in its first minutes, taken now rather than in a frame of play.
  impl_->routines.reserve(256);
  for (auto* calls : {&impl_->calls, &impl_->callsDeferred}) calls->reserve(64);
  for (auto* waits : {&impl_->gameWaiters, &impl_->realWaiters}) waits->reserve(64);
  for (auto* queue : {&impl_->destroyQueue, &impl_->destroyRunning, &impl_->delayedDestroys}) queue->reserve(64);
  PrewarmRoutineFrames();
}

// Routine handles are destroyed while the objects still exist, because a suspended routine may
// hold locals that refer to them.
World::~World() {
  // Tear down without hooks: the process or test is ending.
  for (auto& r : impl_->routines) r.second.handle.destroy();
  impl_->routines.clear();
  objects_.clear();
}

// The returned pointer stays good while the batch grows, since the vector moves only the owning
// pointers and not the objects. A parent has to exist before its child, which gives the
// parents-first order.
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

// Works in three passes: activity flags, registration, then hooks. A creation hook can therefore
// already find every surviving object and component of its batch, including those later in the
// order. With 10 entries present and a batch of 3, first is 10 and end is 13; objects made by a
// hook land at 13 or later and get their hooks from their own Commit.
void World::Commit(ObjectBatch& batch) {
  ++structureVersion_;
  std::size_t first = objects_.size();
  for (auto& o : batch.objects) {
    o->live_ = true;
    // Read before the push, so the size is exactly the index the object is about to take.
    // DestroyNow relies on it to find the entry.
    o->worldSlot_ = objects_.size();
    objects_.push_back(std::move(o));
  }
  // The entries are null after the moves; clearing them keeps a second Commit of the same batch
  // from dereferencing them.
  batch.objects.clear();
  const std::size_t end = objects_.size();
  // Index loops that skip emptied entries: a creation hook may destroy an object of the batch at once.
  for (std::size_t i = first; i < end; ++i)
    if (objects_[i]) objects_[i]->RefreshActiveInHierarchy(false);
  for (std::size_t i = first; i < end; ++i)
    if (objects_[i])
      for (auto& c : objects_[i]->components_) RegisterComponent(*c);
  for (std::size_t i = first; i < end; ++i) {
    if (!objects_[i]) continue;
    SceneObject& o = *objects_[i];
    if (!o.activeInHierarchy_) continue;
    // The size is read on each turn, so a component added by a hook is visited too. The flags in
    // CreateHooks stop a second visit from repeating hooks.
    for (std::size_t k = 0; k < o.components_.size(); ++k) CreateHooks(*o.components_[k]);
  }
}

// Enters the component in the full list, its class list and, if its class has a frame hook, the
// frame list. Each index is stored in the component so that ForgetComponent needs no search.
// liveSeq_ only grows and gives creation order across class lists.
void World::RegisterComponent(Component& c) {
  ++structureVersion_;
  c.liveSeq_ = nextLiveSeq_++;
  c.listSlot_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(&c);
  // Class ids index the table directly: id 5 with 3 lists grows it to 6. classHoles is resized
  // alongside so that one index is valid in both.
  if (c.classId_ >= byClass_.size()) {
    byClass_.resize(c.classId_ + 1u);
    impl_->classHoles.resize(c.classId_ + 1u, 0);
  }
  auto& list = byClass_[c.classId_];
  c.classSlot_ = static_cast<std::uint32_t>(list.size());
  list.push_back(&c);
  if (c.hooks_ & kFrameHooks) {
    c.hookSlot_ = static_cast<std::uint32_t>(frameHooked_.size());
    frameHooked_.push_back(&c);
  }
}

void World::ForgetComponent(Component* c) {
  ++structureVersion_;
  // Each component knows its places: the entries are emptied where they stand, order kept for the walks.
  if (c->listSlot_ != Component::kNotListed) {
    // The entry is emptied only if it really holds this component. Resetting the slot afterwards
    // makes a repeated call do nothing.
    if (c->listSlot_ < components_.size() && components_[c->listSlot_] == c) {
      components_[c->listSlot_] = nullptr;
      ++deadComponents_;
    }
    c->listSlot_ = Component::kNotListed;
  }
  if (c->classSlot_ != Component::kNotListed) {
    if (c->classId_ < byClass_.size()) {
      auto& list = byClass_[c->classId_];
      if (c->classSlot_ < list.size() && list[c->classSlot_] == c) {
        list[c->classSlot_] = nullptr;
        ++impl_->classHoles[c->classId_];
      }
    }
    c->classSlot_ = Component::kNotListed;
  }
  if (c->hookSlot_ != Component::kNotListed) {
    if (c->hookSlot_ < frameHooked_.size() && frameHooked_[c->hookSlot_] == c) {
      frameHooked_[c->hookSlot_] = nullptr;
      ++frameHookedHoles_;
    }
    c->hookSlot_ = Component::kNotListed;
  }
}

// Slots must be renumbered after the holes close: in [A, null, B], B moves from 2 to 1, and a
// stale slot would make ForgetComponent miss it.
void World::CompactFrameHooked() {
  frameHooked_.erase(std::remove(frameHooked_.begin(), frameHooked_.end(), nullptr), frameHooked_.end());
  for (std::size_t i = 0; i < frameHooked_.size(); ++i) frameHooked_[i]->hookSlot_ = static_cast<std::uint32_t>(i);
  frameHookedHoles_ = 0;
}

namespace {
// Holes worth a compaction: enough of them to pay for the pass over the list (amortised constant per removal).
bool WorthCompacting(std::size_t holes, std::size_t size) { return holes > 32 && holes * 4 > size; }
}  // namespace

// Closes every hole, however few, whereas CompactIfSparse waits for a threshold. Entries shift
// down, so no index walk over these lists may be under way.
void World::CompactComponentLists() {
  if (frameHookedHoles_ > 0) CompactFrameHooked();
  if (deadComponents_ > 0) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->listSlot_ = static_cast<std::uint32_t>(i);
    deadComponents_ = 0;
  }
  for (std::size_t k = 0; k < byClass_.size(); ++k) {
    if (impl_->classHoles[k] == 0) continue;
    auto& list = byClass_[k];
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->classSlot_ = static_cast<std::uint32_t>(i);
    impl_->classHoles[k] = 0;
  }
}

void World::CompactObjectList() {
  if (deadObjects_ == 0) return;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldSlot_ = i;
  deadObjects_ = 0;
}

// Each list is judged by its own holes. In a list of 200, 50 holes are left alone (50 * 4 is not
// above 200) and 51 trigger the pass; 32 or fewer never do, even in a tiny list.
void World::CompactIfSparse() {
  if (WorthCompacting(deadObjects_, objects_.size())) CompactObjectList();
  if (WorthCompacting(deadComponents_, components_.size())) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->listSlot_ = static_cast<std::uint32_t>(i);
    deadComponents_ = 0;
  }
  if (WorthCompacting(frameHookedHoles_, frameHooked_.size())) CompactFrameHooked();
  // Class lists on their own: a class of short-lived effects turns over while the rest of the world stays.
  for (std::size_t k = 0; k < byClass_.size(); ++k) {
    auto& list = byClass_[k];
    if (!WorthCompacting(impl_->classHoles[k], list.size())) continue;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->classSlot_ = static_cast<std::uint32_t>(i);
    impl_->classHoles[k] = 0;
  }
}

void World::CreateHooks(Component& c) {
  // An inactive object gets no hooks yet; its components pass through here again when they become
  // active, which is when a late OnCreate runs.
  if (!c.owner_->live_ || c.owner_->dying_ || !c.owner_->activeInHierarchy_) return;
  if (!c.created_) {
    // Set before the call, so a hook that toggles its own object cannot enter OnCreate twice.
    c.created_ = true;
    c.OnCreate();
  }
  // Activity is tested again because OnCreate may have disabled the component or deactivated its
  // object.
  if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_) {
    c.enabledCalled_ = true;
    c.OnEnable();
    // startQueued_ keeps a component that is disabled and enabled again before its first frame
    // from being queued twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      impl_->startQueue.emplace_back(&c);
    }
  }
}

// OnDisable runs only if OnEnable did, so the two stay paired however often activity flips.
void World::OnComponentActivityChanged(Component& c, bool nowActive) {
  ++structureVersion_;
  if (!c.owner_->live_) return;
  if (nowActive) {
    CreateHooks(c);
  } else if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void World::OnObjectDeactivated(SceneObject& obj) {
  // Objects still in a batch are not live and are skipped.
  if (obj.live_) KillRoutinesOf(obj);
}

// Without a delay the object is flagged at once, which hides it from the finds, but it is deleted
// only in FlushDestroys. A delayed destroy sets no flag: asked at time 10 with 2.5 seconds, it is
// due at 12.5 game time, and the object stays findable and can be destroyed sooner.
void World::Destroy(SceneObject* obj, float delaySeconds) {
  if (!obj || obj->destroyQueued_) return;
  if (delaySeconds > 0.0f) {
    QueueDelayedDestroy({clock_.time + delaySeconds, 0, Ref<SceneObject>(obj), {}});
    return;
  }
  obj->destroyQueued_ = true;
  impl_->destroyQueue.push_back({0.0, 0, Ref<SceneObject>(obj), {}});
  destroyPending_ = true;
}

void World::Destroy(Component* c, float delaySeconds) {
  if (!c || c->destroyQueued_) return;
  if (delaySeconds > 0.0f) {
    // The object reference is left empty; FlushDestroys tells object and component entries apart
    // by which one resolves.
    QueueDelayedDestroy({clock_.time + delaySeconds, 0, {}, Ref<Component>(c)});
    return;
  }
  c->destroyQueued_ = true;
  impl_->destroyQueue.push_back({0.0, 0, {}, Ref<Component>(c)});
  destroyPending_ = true;
}

void World::QueueDelayedDestroy(DestroyEntry entry) {
  // A min-heap on (due, order given): each frame looks only at the destroys that came due.
  entry.seq = impl_->nextDestroySeq++;
  auto& heap = impl_->delayedDestroys;
  heap.push_back(std::move(entry));
  // The standard heap functions put the greatest element in front, so comparing with LaterThan
  // brings the earliest due entry there.
  std::push_heap(heap.begin(), heap.end(), [](const DestroyEntry& a, const DestroyEntry& b) { return LaterThan(a, b); });
}

// The hooks run and the object is gone before this returns, so the caller must not touch the
// pointer afterwards.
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
      // The mark is set on the objects in the tree now; a child attached later is not covered by
      // this call.
      o.persistent_ = true;
      for (Transform* c : o.transform().children()) Run(c->owner());
    }
  };
  Mark::Run(root->owner());
}

// The order matters: hooks, dying marks, unlinking from the parent, removal from the component
// lists, and deletion last. Each step still reads objects that the last one frees.
void World::DestroyNow(SceneObject& root) {
  ++structureVersion_;
  // Hooks first, over the whole subtree, while every object still exists. The subtree list is kept per
  // nesting level (a destroy hook may destroy another object at once), so a destroy allocates nothing.
  if (subtreeScratch_.size() <= destroyDepth_) subtreeScratch_.push_back(std::make_unique<std::vector<SceneObject*>>());
  // The lists are held by pointer, so a nested destroy that adds a level does not move the one in
  // use here. The outer call works on list 0 and a destroy from its hooks on list 1.
  std::vector<SceneObject*>& subtree = *subtreeScratch_[destroyDepth_];
  ++destroyDepth_;
  subtree.clear();
  struct Collect {
    static void Run(SceneObject& o, std::vector<SceneObject*>& acc) {
      acc.push_back(&o);
      for (Transform* c : o.transform().children()) Run(c->owner(), acc);
    }
  };
  Collect::Run(root, subtree);
  if (root.live_) {
    KillRoutinesOf(root);
    // All OnDisable calls of the subtree come before the first OnDestroy. The queued flag also
    // hides the components from lookups and turns further Destroy calls on them into no-ops.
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
  // Done after the hooks, so the component lists still hold the subtree while they run.
  for (SceneObject* o : subtree) RemoveObjectRecords(*o);
  // Children are deleted with their own records; unlink them first so no destructor walks freed parents.
  for (SceneObject* o : subtree) {
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
  }
  // Only this subtree goes: other objects queued for destruction still get their hooks. Each object empties
  // its own entry of the object list; the holes are closed later, in one pass, when they are many.
  for (SceneObject* o : subtree) {
    const std::size_t slot = o->worldSlot_;
    if (o->live_ && slot < objects_.size() && objects_[slot].get() == o) {
      // This deletes the object, so everything needed from it is read beforehand. Counting the
      // hole keeps ObjectCount right until the list is compacted.
      objects_[slot].reset();
      ++deadObjects_;
    }
  }
  subtree.clear();
  --destroyDepth_;
}

void World::RemoveObjectRecords(SceneObject& obj) {
  if (!obj.live_) return;
  for (auto& c : obj.components_) ForgetComponent(c.get());
}

void World::FlushDestroys() {
  // Delayed destroys that came due join this frame's queue, earliest first.
  auto& delayed = impl_->delayedDestroys;
  auto order = [](const DestroyEntry& a, const DestroyEntry& b) { return LaterThan(a, b); };
  // The front is the earliest, so the loop ends at the first entry not yet due.
  while (!delayed.empty() && delayed.front().due <= clock_.time) {
    std::pop_heap(delayed.begin(), delayed.end(), order);
    DestroyEntry entry = std::move(delayed.back());
    delayed.pop_back();
    // Goes through the undelayed path, which sets destroyPending_ and puts the object in the queue
    // handled below. One already queued is ignored there.
    if (SceneObject* o = entry.object.Get()) Destroy(o);
    if (Component* c = entry.component.Get()) Destroy(c);
  }
  if (!destroyPending_) return;
  // Cleared before any hook runs, so that a Destroy called from a hook can raise it again for the
  // next flush.
  destroyPending_ = false;
  // Destroys asked for by the hooks below wait for the next frame, in the queue emptied here.
  auto& queue = impl_->destroyRunning;
  queue.clear();
  // Swapping keeps the storage of both vectors for reuse.
  std::swap(queue, impl_->destroyQueue);
  for (auto& e : queue) {
    if (SceneObject* o = e.object.Get()) DestroyNow(*o);
  }
  // Components come after objects, and each reference is resolved again here: one that went with
  // its object is skipped, so its hooks do not run twice.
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
    // Erasing the owning pointer deletes the component, so this has to follow its hooks and
    // ForgetComponent.
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
  }
  queue.clear();
  // Runs once both loops over the queue are finished, since it moves entries and rewrites slots.
  CompactIfSparse();
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && o->activeInHierarchy_ && !o->destroyQueued_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && o->activeInHierarchy_ && !o->destroyQueued_ && o->tag == tag) out.push_back(o.get());
  return out;
}

static SceneObject* FindByPath(const std::vector<std::unique_ptr<SceneObject>>& objects, std::string_view path,
                               bool includeInactive) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // For "/Canvas/HUD/Health" the leading slash is dropped, first is "Canvas" and rest is
  // "HUD/Health".
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : objects) {
    if (!o || o->destroyQueued()) continue;
    if (slash == std::string_view::npos) {
      // A bare name matches any object of that name.
      if (o->name == first && (includeInactive || o->activeInHierarchy())) return o.get();
    } else if (!o->transform().parent() && o->name == first) {
      // If the rest is not found under this root, the search goes on, so a second root of the same
      // name gets its chance.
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
  Roots(out);
  return out;
}

void World::Roots(std::vector<SceneObject*>& out) const {
  out.clear();
  for (const auto& o : objects_)
    if (o && !o->transform().parent() && !o->destroyQueued_) out.push_back(o.get());
}

// Lower priority values run first, and the stable sort keeps services of equal priority in the
// order they were added. Null and duplicates are ignored. The world stores a plain pointer and
// does not own the service, so remove it before it is deleted.
void World::AddService(EngineService* service) {
  if (!service || std::find(services_.begin(), services_.end(), service) != services_.end()) return;
  services_.push_back(service);
  std::stable_sort(services_.begin(), services_.end(),
                   [](EngineService* a, EngineService* b) { return a->Priority() < b->Priority(); });
}

void World::RemoveService(EngineService* service) {
  services_.erase(std::remove(services_.begin(), services_.end(), service), services_.end());
}

// Walks by index because fn may register components, which can reallocate the list; the added ones
// are reached in the same walk if they qualify. Removed ones leave null entries, hence the test.
void World::ForEachLiveComponent(std::uint32_t hookBit, const std::function<void(Component&)>& fn) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && (c->hooks_ & hookBit) && c->started_ && c->isActiveAndEnabled()) fn(*c);
  }
}

void World::SetApplicationPaused(bool paused) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    // Unlike ForEachLiveComponent, this does not ask for started_, so a component still waiting
    // for its first frame hears of the pause too. Services follow after all components, in
    // priority order.
    if (c && (c->hooks_ & kHookApplicationPause) && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
  for (EngineService* s : services_) s->OnPause(paused);
}

}  // namespace peek
