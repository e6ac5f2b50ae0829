// The navigation service: owns the navigation mesh and moves every enabled agent once per frame in its
// animation-phase update. Game code uses NavMesh.h and NavMeshAgent.h instead.
//
// A scene's mesh follows its active NavMeshSource objects: it is built on first use after the scene loads and
// again on first use after a source is enabled or disabled, so geometry that the game switches on in its first
// frame (a level chosen at start-up) is cut out like the rest. Meshes of earlier geometry are kept, a few at
// a time, and taken back when the same geometry comes again (a reload, Replay).
//
// A source switched in play (a cleared point's cover and group going) changes a mesh that agents already walk
// on. That mesh is then built beside the frames and adopted at the start of the first frame that begins
// kBuildSeconds or more after the frame of the change (the next frame at 30 frames a second, the second next
// at 60); until then the agents keep the mesh they have. The delay is counted in frame time, not in the
// build's own, so play goes the same however long the build takes (a frame that comes before the build is
// done waits for it). The mesh adopted is the one an immediate build gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Service.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBackgroundBuild.h"

namespace peek {

class NavMeshAgent;
class NavMeshSource;
struct AgentState;
struct DetourNavMeshData;

class NavigationService : public EngineService {
public:
  NavigationService();
  ~NavigationService() override;

  static NavigationService* Instance();
  static void SetInstance(NavigationService* s);

  // An explicit mesh (tests, tools): it stays until replaced, whatever sources come and go.
  bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::string* error);
  // The scene's mesh now, from its active sources; from then on it follows them.
  bool BuildFromScene(const nlohmann::json& sceneSettings, std::string* error);
  // No mesh, and none built from the scene until it is asked for again.
  void ClearMesh();
  // Drops every agent record (a new world was made).
  void Clear();
  // The mesh in use, brought up to date with the scene's sources first; none when there is no mesh.
  DetourNavMeshData* mesh() {
    if (followScene_ && sourcesChanged_) RefreshFromScene(nullptr, true);
    return mesh_.get();
  }
  // A NavMeshSource was enabled or disabled: the scene's mesh is rebuilt (or taken back) on its next use.
  void MarkSourcesChanged() { sourcesChanged_ = true; }
  const NavMeshBuildSettings& settings() const { return settings_; }

  void AddAgent(NavMeshAgent& a);
  void RemoveAgent(NavMeshAgent& a);
  // Moves every agent by dt seconds of game time.
  void UpdateAgents(float dt);

  int Priority() const override { return -50; }  // before animation reads agent velocities
  void OnAnimate(float deltaTime) override { UpdateAgents(deltaTime); }
  // A build started in play is adopted here, before anything of its frame runs.
  void OnSampleInput(float unscaledDelta) override;
  void OnSceneLoaded(const nlohmann::json& settings) override;
  // The mesh of the scene going is kept aside: a reload of the same content (Next, Replay) takes it back.
  void OnSceneUnloading() override;
  // Meshes built, and meshes taken back from earlier geometry that came again.
  std::uint64_t buildCount() const { return builds_; }
  std::uint64_t reuseCount() const { return reuses_; }
  // Drops the kept meshes, so the next scene load builds afresh.
  void ForgetKeptMesh();

  static constexpr std::size_t kKeptMeshes = 4;  ///< meshes of earlier geometry kept for reuse
  static constexpr double kBuildSeconds = 0.03;  ///< unscaled frame time from a change in play to its mesh
  // A build for a change in play is under way; its mesh comes at the start of a later frame.
  bool buildPending() const { return pending_ != nullptr; }
  // Off: a change in play builds its mesh at once, inside the frame (a benchmark's counterpart).
  void SetBuildInBackground(bool on) { buildInBackground_ = on; }

private:
  bool Adopt(std::unique_ptr<DetourNavMeshData> mesh, const NavMeshBuildSettings& settings);
  // Builds or takes back the mesh of the scene's active sources; logs a failure when `error` is null. With
  // `inPlay`, a mesh that agents have walked on since an earlier frame is replaced by a build beside the frames.
  bool RefreshFromScene(std::string* error, bool inPlay);
  bool HasKeptMesh(const NavMeshInput& input) const;
  void AdoptPendingBuild();
  // Agents forget their polygons before the mesh goes; those walking ask again for their destination on the next.
  void ParkAgents();
  void KeepCurrentMesh();
  void DropMesh();
  // A build no longer wanted: its builder goes idle once the build is done.
  void RetirePending();
  std::unique_ptr<NavMeshBackgroundBuild> AcquireBuilder();
  std::unique_ptr<DetourNavMeshData> TakeSpareMesh();
  NavMeshInput TakeSpareInput();
  // Builders, records and buffers enough for the scene's changes in play, with room for all its geometry.
  void PrepareInPlayBuilds(std::size_t sources);

  std::unique_ptr<DetourNavMeshData> mesh_;
  NavMeshBuildSettings settings_;
  NavMeshInput input_;  // what mesh_ was built from
  bool followScene_ = false;     // mesh_ is the scene's, rebuilt when its sources change
  bool sourcesChanged_ = false;  // since mesh_ was made
  NavMeshBuildSettings sceneSettings_;  // the loaded scene's "navigation" settings
  // Meshes of earlier geometry, with what each was built from; the most recently used last.
  struct KeptMesh {
    std::unique_ptr<DetourNavMeshData> mesh;
    NavMeshInput input;
    NavMeshBuildSettings settings;
  };
  std::vector<KeptMesh> kept_;
  std::uint64_t builds_ = 0, reuses_ = 0;
  // The builder of the change in play under way, if any.
  std::unique_ptr<NavMeshBackgroundBuild> pending_;
  // Builders whose build a later change overtook, put back idle once done so that a frame never waits for one.
  std::vector<std::unique_ptr<NavMeshBackgroundBuild>> overtaken_;
  std::vector<std::unique_ptr<NavMeshBackgroundBuild>> idleBuilders_;  // threads kept waiting for a build
  // Records and input buffers with room, made at scene load for the meshes built in play.
  std::vector<std::unique_ptr<DetourNavMeshData>> spareMeshes_;
  std::vector<NavMeshInput> spareInputs_;
  double pendingWaited_ = 0.0;    // unscaled seconds of the frames begun since it started
  std::uint64_t meshFrame_ = 0;   // frame in which mesh_ was adopted
  bool buildInBackground_ = true;
  std::vector<std::unique_ptr<AgentState>> agents_;
  std::vector<std::unique_ptr<AgentState>> spareAgents_;  // fresh records made at scene load
  // Buffers of the last collection of the scene's sources, kept for the next.
  NavMeshInput collected_;
  std::vector<NavMeshSource*> sourceScratch_;
  std::vector<class Collider*> colliderScratch_;
};

}  // namespace peek
