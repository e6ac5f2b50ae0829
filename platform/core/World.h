// The running world: every live scene object, the frame loop, the game clock, scheduled calls,
// timed routines, named messages, deferred destruction and scene loading.
//
// One frame (Step):
//   1. physics steps (0.02 s of game time each; none at time scale 0): physics-step hooks, then services
//   2. input sampled once (services)
//   3. first-frame hooks of components enabled since the last frame, then every-frame hooks
//   4. scheduled calls that are due, then timed routines that are due
//   5. animation (services; the IK pass calls OnIKPass)
//   6. after-update hooks
//   7. render (services), the immediate-mode interface pass, present
//   8. end of frame: deferred destroys, then a requested scene load
#pragma once

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"

namespace peek {

struct MethodInfo;
struct DestroyEntry;

// Options of a named message.
enum class SendOptions { RequireReceiver, DontRequireReceiver };

// A set of objects built but not yet live (a scene being loaded, a clone being made).
// Commit makes them live and runs their creation hooks; dropping the batch deletes them silently.
struct ObjectBatch {
  std::vector<std::unique_ptr<SceneObject>> objects;  ///< parents before children
  SceneObject* Create(std::string name, SceneObject* parent = nullptr);
};

// Builds a scene into a batch. Returns false with *error set, and leaves the batch to be dropped.
using SceneBuilder = std::function<bool(const std::string& sceneName, ObjectBatch& batch,
                                        nlohmann::json& settings, std::string* error)>;

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game runs in. Tests may replace it with a fresh one.
  static World& Get();
  static void Reset();

  // --- objects -------------------------------------------------------------
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Makes a batch live: adopts its objects, then runs creation and enable hooks in batch order.
  void Commit(ObjectBatch& batch);
  void Destroy(SceneObject* obj, float delaySeconds = 0.0f);
  void Destroy(Component* c, float delaySeconds = 0.0f);
  void DestroyImmediate(SceneObject* obj);
  // Keeps a root object (and its children) across scene loads.
  void KeepAcrossLoads(SceneObject* obj);

  // Finds search live, active objects, in creation order.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // fn(SceneObject&) for each object FindAllWithTag would list, in its order, without building the list.
  template <class F> void ForEachWithTag(std::string_view tag, F&& fn, bool includeInactive = false) const;
  // A name, or a path from a root object: "Canvas/HUD/Health".
  SceneObject* Find(std::string_view nameOrPath) const;
  // Like Find, but also reaches inactive objects (for the scenario runner and tools).
  SceneObject* FindIncludingInactive(std::string_view path) const;
  // The component walks below touch only components of class T and its subclasses: the world keeps one
  // list per component class. "First" means first registered (creation order).
  template <class T> T* FindComponent(bool includeInactive = false) const;
  // In creation order.
  template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const;
  // The same list into `out` (cleared first), whose room is kept between calls.
  template <class T> void FindComponents(std::vector<T*>& out, bool includeInactive = false) const;
  // Calls fn(T&) for each component of type T on live objects, without building a list (per-frame walks).
  // Creation order within each class; the classes that are T in the order they first appeared.
  template <class T, class F> void ForEachComponent(F&& fn, bool includeInactive = false) const;
  // The first component of type T for which pred(T&) holds, or nullptr.
  template <class T, class P> T* FindComponentWhere(P&& pred, bool includeInactive = false) const;
  std::vector<SceneObject*> Roots() const;
  // The same list into `out` (cleared first), whose room is kept between calls.
  void Roots(std::vector<SceneObject*>& out) const;
  std::size_t ObjectCount() const { return objects_.size() - deadObjects_; }

  // --- named messages ------------------------------------------------------
  // Calls `method` on every component of obj that registered it. Returns the number of calls.
  int SendMessage(SceneObject& obj, std::string_view method, const std::any& arg = {},
                  SendOptions options = SendOptions::RequireReceiver);
  // The object first, then each ancestor up to the root.
  int SendMessageUpwards(SceneObject& obj, std::string_view method, const std::any& arg = {},
                         SendOptions options = SendOptions::RequireReceiver);
  // Calls a registered method on one component; false (with an error line) when it is missing or the
  // argument does not fit.
  bool CallMethod(Component& c, std::string_view method, const std::any* arg = nullptr);

  // --- scheduled calls -----------------------------------------------------
  void Invoke(Component& c, std::string_view method, float delay, float repeat = -1.0f);
  void CancelInvoke(Component& c, std::string_view method);
  void CancelAllInvokes(Component& c);
  bool IsInvoking(const Component& c, std::string_view method) const;
  std::size_t PendingInvokes() const;

  // --- timed routines ------------------------------------------------------
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component& owner);
  std::size_t RunningRoutines() const { return routineCount_; }

  // --- frame ---------------------------------------------------------------
  void Step(float frameSeconds);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  void SetApplicationPaused(bool paused);

  // --- scenes --------------------------------------------------------------
  void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Carried out at the end of the frame. Unknown scene: an error line, the current scene stays.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Loads now (outside a frame): the host's first scene, tests. False with an error line on failure.
  bool LoadSceneNow(std::string_view name);
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  const std::string& activeSceneName() const { return sceneName_; }
  int activeSceneIndex() const;
  const nlohmann::json& sceneSettings() const { return sceneSettings_; }
  std::uint64_t sceneLoadCount() const { return sceneLoads_; }
  // Distinct for every world made in this process: caches keyed on a world tell a replaced one apart.
  std::uint64_t serial() const { return serial_; }
  // Changes whenever objects are made or destroyed, activated or deactivated, re-parented, or components are
  // added, removed, enabled or disabled: caches of what the hierarchy looks like (the interface layout) key on it.
  std::uint64_t structureVersion() const { return structureVersion_; }
  void NoteStructureChange() { ++structureVersion_; }

  // --- services ------------------------------------------------------------
  void AddService(EngineService* service);
  void RemoveService(EngineService* service);
  template <class T> T* FindService() const;

  // Delivery points for services (physics triggers, animation IK pass).
  void ForEachLiveComponent(std::uint32_t hookBit, const std::function<void(Component&)>& fn);

  // Called by SceneObject and Component when activity changes.
  void OnComponentActivityChanged(Component& c, bool nowActive);
  void OnObjectDeactivated(SceneObject& obj);
  void RegisterComponent(Component& c);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Clock clock_;
  // Live objects in creation order. A destroyed object leaves an empty entry (each object knows its place,
  // so a destroy touches only its own entry); the list is compacted once the holes outgrow the live part.
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::size_t deadObjects_ = 0;
  std::vector<Component*> components_;  // live, creation order; nullptr marks one removed
  // Live components by class id (Component::classId), creation order; nullptr marks one removed.
  std::vector<std::vector<Component*>> byClass_;
  std::size_t deadComponents_ = 0;  // nullptr entries in components_ (and as many in byClass_)
  // The components whose class has a per-frame hook (update, late update, physics step, interface pass), in
  // creation order: the frame's hook walks read this, not every component of the scene (a level of a
  // campaign scene holds the other levels' objects too, most of them without a frame hook).
  std::vector<Component*> frameHooked_;
  std::size_t frameHookedHoles_ = 0;
  // Subtree lists of DestroyNow, one per nesting level (a destroy hook may destroy another object).
  std::vector<std::unique_ptr<std::vector<SceneObject*>>> subtreeScratch_;
  std::size_t destroyDepth_ = 0;
  std::uint64_t nextLiveSeq_ = 1;
  std::vector<EngineService*> services_;
  SceneBuilder builder_;
  std::vector<std::string> buildList_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  nlohmann::json sceneSettings_;
  std::uint64_t sceneLoads_ = 0;
  std::uint64_t serial_ = 0;
  std::uint64_t structureVersion_ = 0;
  std::size_t routineCount_ = 0;
  bool destroyPending_ = false;

  void RunPhysicsSteps();
  void RunStarts();
  void RunHook(std::uint32_t bit, void (Component::*hook)());
  void RunScheduled();
  void RunRoutines();
  void FlushDestroys();
  void DoSceneLoad(const std::string& name);
  void DestroyNow(SceneObject& obj);
  void QueueDelayedDestroy(DestroyEntry entry);
  void RemoveObjectRecords(SceneObject& obj);
  void KillRoutinesOf(const SceneObject& subtreeRoot);
  void ResumeRoutine(std::uint64_t id);
  void CreateHooks(Component& c);
  void ForgetComponent(Component* c);
  void CompactComponentLists();
  void CompactFrameHooked();
  void CompactObjectList();
  void CompactIfSparse();
  // Whether a component of this class's list counts for a walk: live, not being destroyed, active unless asked.
  static bool Walkable(const Component* c, bool includeInactive) {
    return c && !c->destroyQueued_ && (includeInactive || c->owner_->activeInHierarchy());
  }
};

template <class T, class F>
void World::ForEachComponent(F&& fn, bool includeInactive) const {
  // Index loops: fn may add components (appended) while we walk.
  for (std::size_t k = 0; k < byClass_.size(); ++k) {
    const auto& list = byClass_[k];
    Component* sample = nullptr;
    for (Component* c : list)
      if ((sample = c)) break;
    if (!sample || !ComponentCast<T>(sample)) continue;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (Component* c = list[i]; Walkable(c, includeInactive)) fn(*ComponentCast<T>(c));
  }
}

template <class T, class P>
T* World::FindComponentWhere(P&& pred, bool includeInactive) const {
  T* best = nullptr;
  std::uint64_t bestSeq = 0;
  for (const auto& list : byClass_) {
    Component* sample = nullptr;
    for (Component* c : list)
      if ((sample = c)) break;
    if (!sample || !ComponentCast<T>(sample)) continue;
    for (Component* c : list) {
      if (!Walkable(c, includeInactive) || (best && c->liveSeq_ > bestSeq)) continue;
      T* t = ComponentCast<T>(c);
      if (pred(*t)) {
        best = t;
        bestSeq = c->liveSeq_;
        break;  // later ones in this list were registered later still
      }
    }
  }
  return best;
}

template <class T>
T* World::FindComponent(bool includeInactive) const {
  return FindComponentWhere<T>([](T&) { return true; }, includeInactive);
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
  std::vector<std::pair<std::uint64_t, T*>> found;
  std::size_t classes = 0;
  for (const auto& list : byClass_) {
    const std::size_t before = found.size();
    for (Component* c : list)
      if (Walkable(c, includeInactive))
        if (T* t = ComponentCast<T>(c)) found.emplace_back(c->liveSeq_, t);
    if (found.size() > before) ++classes;
  }
  if (classes > 1)
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T*> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

template <class F>
void World::ForEachWithTag(std::string_view tag, F&& fn, bool includeInactive) const {
  // Index loop: fn may create objects (appended) while we walk.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (SceneObject* o = objects_[i].get();
        o && (includeInactive || o->activeInHierarchy()) && !o->destroyQueued_ && o->tag == tag)
      fn(*o);
}

template <class T>
void World::FindComponents(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  std::size_t classes = 0;
  for (const auto& list : byClass_) {
    const std::size_t before = out.size();
    for (Component* c : list)
      if (Walkable(c, includeInactive))
        if (T* t = ComponentCast<T>(c)) out.push_back(t);
    if (out.size() > before) ++classes;
  }
  if (classes > 1)
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) {
      return static_cast<const Component*>(a)->liveSeq_ < static_cast<const Component*>(b)->liveSeq_;
    });
}

template <class T>
T* World::FindService() const {
  for (EngineService* s : services_)
    if (auto* t = dynamic_cast<T*>(s)) return t;
  return nullptr;
}

}  // namespace peek
