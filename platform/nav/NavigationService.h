// The navigation service: owns the navigation mesh (built when a scene loads) and moves every enabled agent
// once per frame in its animation-phase update. Game code uses NavMesh.h and NavMeshAgent.h instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Service.h"
#include "platform/nav/NavMesh.h"

namespace peek {

class NavMeshAgent;
struct AgentState;
struct DetourNavMeshData;

class NavigationService : public EngineService {
public:
  NavigationService();
  ~NavigationService() override;

  static NavigationService* Instance();
  static void SetInstance(NavigationService* s);

  bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::string* error);
  bool BuildFromScene(const nlohmann::json& sceneSettings, std::string* error);
  void ClearMesh();
  // Drops every agent record (a new world was made).
  void Clear();
  DetourNavMeshData* mesh() const { return mesh_.get(); }
  const NavMeshBuildSettings& settings() const { return settings_; }

  void AddAgent(NavMeshAgent& a);
  void RemoveAgent(NavMeshAgent& a);
  // Moves every agent by dt seconds of game time.
  void UpdateAgents(float dt);

  int Priority() const override { return -50; }  // before animation reads agent velocities
  void OnAnimate(float deltaTime) override { UpdateAgents(deltaTime); }
  void OnSceneLoaded(const nlohmann::json& settings) override;
  // The mesh of the scene going is kept aside: a reload of the same content (Next, Replay) takes it back.
  void OnSceneUnloading() override;
  // Meshes built, and meshes taken back from an earlier load of the same content.
  std::uint64_t buildCount() const { return builds_; }
  std::uint64_t reuseCount() const { return reuses_; }
  // Drops the kept mesh, so the next scene load builds afresh.
  void ForgetKeptMesh();

private:
  bool Adopt(std::unique_ptr<DetourNavMeshData> mesh, const NavMeshBuildSettings& settings);

  std::unique_ptr<DetourNavMeshData> mesh_;
  NavMeshBuildSettings settings_;
  NavMeshInput input_;  // what mesh_ was built from
  // The last scene's mesh, with what it was built from, until a scene with other content is built.
  struct KeptMesh {
    std::unique_ptr<DetourNavMeshData> mesh;
    NavMeshInput input;
    NavMeshBuildSettings settings;
  };
  KeptMesh kept_;
  std::uint64_t builds_ = 0, reuses_ = 0;
  std::vector<std::unique_ptr<AgentState>> agents_;
};

}  // namespace peek
