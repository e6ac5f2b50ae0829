// Scene loading: the new scene is built aside first, so a bad file leaves the running scene untouched.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/WorldInternals.h"

namespace peek {

void World::LoadScene(std::string_view name) {
  if (!buildList_.empty() && std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end()) {
    Log::Error("scene \"" + std::string(name) + "\" is not in the build list");
    return;
  }
  pendingScene_ = std::string(name);
  hasPendingScene_ = true;
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("scene build index " + std::to_string(buildIndex) + " is out of range (0.." +
               std::to_string(static_cast<int>(buildList_.size()) - 1) + ")");
    return;
  }
  LoadScene(buildList_[static_cast<std::size_t>(buildIndex)]);
}

int World::activeSceneIndex() const {
  auto it = std::find(buildList_.begin(), buildList_.end(), sceneName_);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool World::LoadSceneNow(std::string_view name) {
  if (!buildList_.empty() && std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end()) {
    Log::Error("scene \"" + std::string(name) + "\" is not in the build list");
    return false;
  }
  DoSceneLoad(std::string(name));
  return sceneName_ == name;
}

void World::DoSceneLoad(const std::string& name) {
  if (!builder_) {
    Log::Error("scene \"" + name + "\" cannot be loaded: no scene builder is installed");
    return;
  }
  ObjectBatch batch;
  nlohmann::json settings;
  std::string error;
  if (!builder_(name, batch, settings, &error)) {
    Log::Error(error.empty() ? "scene \"" + name + "\" failed to load" : error);
    return;  // the batch is dropped: nothing of the new scene stays
  }
  for (EngineService* s : services_) s->OnSceneUnloading();
  // Every root of the old scene goes now, also one already queued for destruction: its queue entry
  // would otherwise keep it running into the first frame of the new scene.
  std::vector<Ref<SceneObject>> oldRoots;
  for (const auto& o : objects_)
    if (o && !o->transform().parent() && !o->persistent()) oldRoots.emplace_back(o.get());
  for (const Ref<SceneObject>& root : oldRoots)
    if (SceneObject* o = root.Get()) DestroyNow(*o);
  CompactObjectList();
  CompactComponentLists();
  // Scheduled calls and routines of the old scene go with it.
  auto& calls = impl_->calls;
  calls.erase(std::remove_if(calls.begin(), calls.end(),
                             [](const ScheduledCall& c) { return c.cancelled || !c.target.Get(); }),
              calls.end());
  std::make_heap(calls.begin(), calls.end(), [](const ScheduledCall& a, const ScheduledCall& b) {
    return LaterThan(a, b);
  });
  impl_->delayedDestroys.erase(
      std::remove_if(impl_->delayedDestroys.begin(), impl_->delayedDestroys.end(),
                     [](const DestroyEntry& e) { return !e.object.Get() && !e.component.Get(); }),
      impl_->delayedDestroys.end());
  std::make_heap(impl_->delayedDestroys.begin(), impl_->delayedDestroys.end(),
                 [](const DestroyEntry& a, const DestroyEntry& b) { return LaterThan(a, b); });
  sceneName_ = name;
  sceneSettings_ = std::move(settings);
  ++sceneLoads_;
  const std::size_t firstNew = components_.size();
  Commit(batch);
  // Index loop: a hook may add components (they are new too, and get theirs).
  for (std::size_t i = firstNew; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && (c->hooks_ & kHookSceneLoaded) && !c->destroyQueued_ && c->owner_->live())
      c->OnSceneLoaded();
  // Every component of the scene may start in play (groups activate later): room for all of them.
  const std::size_t starts = components_.size() + components_.size() / 4;
  impl_->startQueue.reserve(starts);
  impl_->startRunning.reserve(starts);
  for (EngineService* s : services_) s->OnSceneLoaded(sceneSettings_);
}

}  // namespace peek
