// The navigation service: mesh building at scene load (from NavMeshSource objects) and the agent registry.
#include "platform/nav/NavigationService.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/detour/AgentState.h"
#include "platform/nav/detour/DetourNavMeshData.h"
#include "platform/physics/Collider.h"

namespace peek {

namespace {
// Collects the scene's colliders as triangles, gets a mesh for them and swaps it in under the
// agents. RefreshFromScene chooses between the current mesh, a build already running, a new
// background build, a kept mesh and a build on the spot; AdoptPendingBuild completes the
// background route. A swap parks the agents, which saves their destinations, then puts the old
// mesh away, and Adopt installs the new one and sends the agents on. Builders, meshes, inputs and
// agent records come from spare lists filled at load, with the heap as fallback.
NavigationService* g_instance = nullptr;

void AddCollider(NavMeshInput& in, Collider& c, bool walkable, bool everything) {
  if (c.isTrigger || (!everything && !c.isActiveAndEnabled())) return;
  Mat4 m = c.transform().localToWorldMatrix();
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    in.AddBox(m, box->center, box->size, walkable);
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    std::vector<Vec3> verts;
    std::vector<int> tris;
    mesh->CollectTriangles(verts, tris);
    // An incomplete triple at the end is left out: of 5 indices only the first 3 are used.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      auto w = [&](int k) { return Vec3(m * Vec4(verts[tris[i + k]], 1.0f)); };
      in.AddTriangle(w(0), w(1), w(2), walkable);
    }
  } else {
    // The bounds are taken as world space, so this AddBox gets no matrix and the box stays aligned
    // to the axes.
    Bounds b = c.bounds();
    in.AddBox(b.center, b.size(), walkable);
  }
}

// Into buffers kept between calls: a source switched on or off in play costs no allocation unless a new
// mesh has to be built. With `everything`, inactive sources and colliders count too: what the buffers
// need room for at most.
void CollectSceneInput(NavMeshInput& in, std::vector<NavMeshSource*>& sources, std::vector<Collider*>& colliders,
                       bool everything = false) {
  // clear() keeps the capacity, which is what lets later collections run without allocating.
  in.vertices.clear();
  in.triangles.clear();
  in.walkable.clear();
  World::Get().FindComponents<NavMeshSource>(sources, everything);
  for (NavMeshSource* src : sources) {
    if (!everything && !src->isActiveAndEnabled()) continue;
    colliders.clear();
    if (src->includeChildren)
      src->owner().ForEachComponentInChildren<Collider>([&colliders](Collider& c) { colliders.push_back(&c); },
                                                        everything);
    else src->owner().GetComponents<Collider>(colliders);
    for (Collider* c : colliders) AddCollider(in, *c, src->walkable, everything);
  }
}
}  // namespace

NavigationService::NavigationService() {
  // One more than are kept, because KeepCurrentMesh adds the new entry before it drops the oldest.
  kept_.reserve(kKeptMeshes + 1);
  overtaken_.reserve(4);
  idleBuilders_.reserve(4);
}

NavigationService::~NavigationService() {
  Clear();
  if (g_instance == this) g_instance = nullptr;
}

NavigationService* NavigationService::Instance() { return g_instance; }
void NavigationService::SetInstance(NavigationService* s) { g_instance = s; }

bool NavigationService::Build(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::string* error) {
  followScene_ = false;
  RetirePending();
  ParkAgents();
  std::unique_ptr<DetourNavMeshData> built = BuildNavMeshData(input, settings, error);
  settings_ = settings;
  if (!built) {
    // A failed build leaves no mesh at all; the agents stay parked with their targets until a
    // later Adopt.
    mesh_.reset();
    input_ = {};
    return false;
  }
  ++builds_;
  input_ = input;
  return Adopt(std::move(built), settings);
}

bool NavigationService::Adopt(std::unique_ptr<DetourNavMeshData> mesh, const NavMeshBuildSettings& settings) {
  settings_ = settings;
  mesh_ = std::move(mesh);
  // RefreshFromScene compares this with the current frame: a mesh adopted in the same frame is
  // replaced on the spot, not in the background.
  meshFrame_ = World::Get().clock().frameCount;
  // Agents that were waiting for a mesh get placed, and their requests served.
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    AgentState& a = *agents_[i];
    NavMeshAgent& agent = *a.owner;
    // Warp gets the point at the agent's base: a transform at height 1.5 with a baseOffset of 1
    // gives 0.5.
    agent.Warp(agent.transform().position() - Vec3(0.0f, agent.baseOffset, 0.0f));
    if (a.pending) {
      // Cleared before the call, so that it cannot wipe a request SetDestination leaves waiting.
      a.pending = false;
      agent.SetDestination(a.pendingTarget);
    }
  }
  return true;
}

void NavigationService::ParkAgents() {
  for (auto& a : agents_) {
    // An agent parked earlier has both flags off and keeps its saved target, so parking twice
    // loses nothing.
    if (a->hasPath && a->onMesh) {
      const float* t = a->corridor.getTarget();
      a->pending = true;
      a->pendingTarget = Vec3(t[0], t[1], t[2]);
    }
    a->onMesh = false;
    a->hasPath = false;
  }
}

void NavigationService::KeepCurrentMesh() {
  if (!mesh_) return;
  // Mesh, input and settings move together, since a kept mesh is found again by comparing the
  // other two.
  kept_.push_back({std::move(mesh_), std::move(input_), settings_});
  if (kept_.size() > kKeptMeshes) {
    // Only stored while there is room, so the list never grows here; otherwise the buffers are
    // freed with the entry.
    if (spareInputs_.size() < spareInputs_.capacity()) spareInputs_.push_back(std::move(kept_.front().input));
    kept_.erase(kept_.begin());
  }
  input_ = {};
}

void NavigationService::DropMesh() {
  ParkAgents();
  mesh_.reset();
  input_ = {};
}

bool NavigationService::HasKeptMesh(const NavMeshInput& input) const {
  // Settings are compared first, which spares the triangle comparison when they differ.
  return std::any_of(kept_.begin(), kept_.end(),
                     [&](const KeptMesh& k) { return k.settings == sceneSettings_ && k.input == input; });
}

// True means no failure, not that a new mesh is in place: the build may only have been started, or
// the scene may have no geometry.
bool NavigationService::RefreshFromScene(std::string* error, bool inPlay) {
  sourcesChanged_ = false;
  CollectSceneInput(collected_, sourceScratch_, colliderScratch_);
  const NavMeshInput& input = collected_;
  if (pending_) {
    if (pending_->input() == input && pending_->settings() == sceneSettings_) return true;  // already on its way
    RetirePending();  // the geometry it was built for is gone again
  }
  if (mesh_ && input_ == input && settings_ == sceneSettings_) return true;  // a source went and came back
  // The background route needs an older mesh for agents to use meanwhile. A kept mesh is excluded
  // because it can be swapped in at once.
  if (inPlay && buildInBackground_ && mesh_ && meshFrame_ < World::Get().clock().frameCount && !input.empty() &&
      !HasKeptMesh(input)) {
    pending_ = AcquireBuilder();
    pending_->Start(input, sceneSettings_, TakeSpareMesh());  // a copy: the collection buffers keep their room
    pendingWaited_ = 0.0;
    return true;
  }
  ParkAgents();
  KeepCurrentMesh();
  // KeepCurrentMesh has moved any old mesh out, so mesh_ is null and the agents stay parked.
  if (input.empty()) return true;  // a scene without navigation
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->settings == sceneSettings_ && it->input == input) {
      // The same geometry with the same settings builds the same mesh: take back the one built before.
      ++reuses_;
      // Mesh and input are moved out before the erase destroys their entry.
      std::unique_ptr<DetourNavMeshData> mesh = std::move(it->mesh);
      input_ = std::move(it->input);
      kept_.erase(it);
      return Adopt(std::move(mesh), sceneSettings_);
    }
  }
  std::string why;
  std::unique_ptr<DetourNavMeshData> built = TakeSpareMesh();
  // The record of a failed build is thrown away, not put back among the spares, which must be
  // empty.
  if (!BuildNavMeshDataInto(input, sceneSettings_, *built, &why)) built.reset();
  settings_ = sceneSettings_;
  if (!built) {
    if (error) *error = why;
    else Log::Error("scene \"" + World::Get().activeSceneName() + "\": " + why);
    return false;
  }
  ++builds_;
  input_ = TakeSpareInput();
  input_ = input;  // a copy into room made at load: the collection buffers keep theirs
  return Adopt(std::move(built), sceneSettings_);
}

void NavigationService::OnSampleInput(float unscaledDelta) {
  for (std::size_t i = 0; i < overtaken_.size();) {
    // The index moves on only past unfinished builds; after an erase the next one already stands
    // at i.
    if (!overtaken_[i]->done()) {
      ++i;
      continue;
    }
    overtaken_[i]->Discard();
    idleBuilders_.push_back(std::move(overtaken_[i]));
    overtaken_.erase(overtaken_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!pending_) return;
  pendingWaited_ += unscaledDelta;
  // The swap waits for a fixed span of unscaled time and does not ask whether the builder is done.
  if (pendingWaited_ >= kBuildSeconds) AdoptPendingBuild();
}

void NavigationService::AdoptPendingBuild() {
  // Taken out first, so pending_ is already null when Adopt calls into the agents.
  std::unique_ptr<NavMeshBackgroundBuild> pending = std::move(pending_);
  std::string why;
  NavMeshInput input = TakeSpareInput();  // its room goes to the builder for its next build
  std::unique_ptr<DetourNavMeshData> built = pending->Take(&why, input);
  // Copied now, because the builder is handed to the idle list on the next line. The scene's
  // settings are not used: these are the ones the mesh was built with.
  const NavMeshBuildSettings builtWith = pending->settings();
  idleBuilders_.push_back(std::move(pending));
  ParkAgents();
  // Done for a failed build too: the old mesh no longer fits the scene, so it is kept for reuse
  // but not left in place.
  KeepCurrentMesh();
  settings_ = builtWith;
  if (!built) {
    Log::Error("scene \"" + World::Get().activeSceneName() + "\": " + why);
    return;
  }
  ++builds_;
  input_ = std::move(input);
  Adopt(std::move(built), settings_);
}

bool NavigationService::BuildFromScene(const nlohmann::json& sceneSettings, std::string* error) {
  nlohmann::json nav = sceneSettings.is_object() && sceneSettings.contains("navigation") ? sceneSettings["navigation"]
                                                                                         : nlohmann::json();
  sceneSettings_ = NavMeshBuildSettings::FromJson(nav);
  followScene_ = true;
  RetirePending();
  // Not in play, so the mesh is built or taken back before this returns.
  return RefreshFromScene(error, false);
}

void NavigationService::OnSceneUnloading() {
  followScene_ = false;
  RetirePending();
  ParkAgents();
  // Loading the same scene again can then take this mesh back instead of building it.
  KeepCurrentMesh();
  mesh_.reset();
}

void NavigationService::ForgetKeptMesh() { kept_.clear(); }

void NavigationService::OnSceneLoaded(const nlohmann::json& settings) {
  // Built on first use: the game may switch geometry on before anything walks (see the header).
  nlohmann::json nav = settings.is_object() && settings.contains("navigation") ? settings["navigation"]
                                                                               : nlohmann::json();
  sceneSettings_ = NavMeshBuildSettings::FromJson(nav);
  followScene_ = true;
  sourcesChanged_ = true;
  // A record for every agent of the scene, also those of groups that activate later in play: made now,
  // unused, so an activation in play takes one instead of allocating it.
  std::size_t waiting = 0;
  // Counts agents without a record, inactive ones included.
  World::Get().ForEachComponent<NavMeshAgent>([&waiting](NavMeshAgent& a) { waiting += a.state_ ? 0 : 1; }, true);
  agents_.reserve(agents_.size() + waiting);
  // Inactive sources and colliders count here, so the result serves for sizes only;
  // RefreshFromScene collects again before it builds.
  CollectSceneInput(collected_, sourceScratch_, colliderScratch_, true);
  while (spareAgents_.size() < waiting) spareAgents_.push_back(std::make_unique<AgentState>());
  // Must follow the collection above, which fills both the source list counted here and the
  // triangles used for sizing.
  PrepareInPlayBuilds(sourceScratch_.size());
}

void NavigationService::PrepareInPlayBuilds(std::size_t sources) {
  // Each source switched in play may need a mesh of its own; more than this come from the heap as they come.
  const std::size_t builds = std::min<std::size_t>(sources + 1, 16);
  if (idleBuilders_.empty()) idleBuilders_.push_back(std::make_unique<NavMeshBackgroundBuild>());
  for (auto& b : idleBuilders_) b->Reserve(collected_);
  while (spareMeshes_.size() < builds) spareMeshes_.push_back(std::make_unique<DetourNavMeshData>());
  spareInputs_.reserve(builds + kKeptMeshes + 1);  // also room for the buffers of kept meshes let go
  while (spareInputs_.size() < builds) spareInputs_.emplace_back();
  for (NavMeshInput& in : spareInputs_) {
    in.vertices.reserve(collected_.vertices.size());
    in.triangles.reserve(collected_.triangles.size());
    in.walkable.reserve(collected_.walkable.size());
  }
}

void NavigationService::RetirePending() {
  // The build is set aside, not stopped; OnSampleInput discards its result once it is done and
  // makes the builder idle again.
  if (pending_) overtaken_.push_back(std::move(pending_));
}

std::unique_ptr<NavMeshBackgroundBuild> NavigationService::AcquireBuilder() {
  if (idleBuilders_.empty()) return std::make_unique<NavMeshBackgroundBuild>();
  std::unique_ptr<NavMeshBackgroundBuild> b = std::move(idleBuilders_.back());
  idleBuilders_.pop_back();
  return b;
}

std::unique_ptr<DetourNavMeshData> NavigationService::TakeSpareMesh() {
  if (spareMeshes_.empty()) return std::make_unique<DetourNavMeshData>();
  std::unique_ptr<DetourNavMeshData> m = std::move(spareMeshes_.back());
  spareMeshes_.pop_back();
  return m;
}

NavMeshInput NavigationService::TakeSpareInput() {
  if (spareInputs_.empty()) return {};
  NavMeshInput in = std::move(spareInputs_.back());
  spareInputs_.pop_back();
  return in;
}

void NavigationService::ClearMesh() {
  followScene_ = false;
  RetirePending();
  DropMesh();
}

void NavigationService::Clear() {
  RetirePending();
  // The agents outlive their records, so their pointers are cleared before the records are
  // destroyed.
  for (auto& a : agents_) a->owner->state_ = nullptr;
  agents_.clear();
  // Kept meshes stay. input_ may stay too, since RefreshFromScene compares it only while there is
  // a mesh.
  mesh_.reset();
}

void NavigationService::AddAgent(NavMeshAgent& agent) {
  // Adding an agent twice does nothing.
  if (agent.state_) return;
  std::unique_ptr<AgentState> a;
  if (!spareAgents_.empty()) {
    a = std::move(spareAgents_.back());
    spareAgents_.pop_back();
  } else {
    a = std::make_unique<AgentState>();
  }
  a->owner = &agent;
  agent.state_ = a.get();
  a->writtenPos = agent.transform().position();
  // The vector holds pointers, so agent.state_ stays valid when it grows or entries shift.
  agents_.push_back(std::move(a));
  // Without a mesh the agent is placed later, by Adopt.
  if (mesh_) agent.Warp(agent.transform().position() - Vec3(0.0f, agent.baseOffset, 0.0f));
}

void NavigationService::RemoveAgent(NavMeshAgent& agent) {
  AgentState* s = agent.state_;
  if (!s) return;
  agent.state_ = nullptr;
  auto it = std::find_if(agents_.begin(), agents_.end(), [s](const auto& u) { return u.get() == s; });
  // Destroys the record; it does not return to spareAgents_.
  if (it != agents_.end()) agents_.erase(it);
}

bool NavMesh::BuildFromScene(std::string* error) {
  NavigationService* s = NavigationService::Instance();
  if (!s) {
    if (error) *error = "navigation is not initialised";
    return false;
  }
  return s->BuildFromScene(World::Get().sceneSettings(), error);
}

}  // namespace peek
