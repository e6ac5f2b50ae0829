// A small world for enemy-AI tests: the game types registered, a player target with health on the target
// layer, and enemies made with a controller whose fields are set before it is created.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemy_ai/AiAsset.h"
#include "enemy_ai/EnemyAnimation.h"
#include "enemy_ai/AiStats.h"
#include "enemy_ai/State.h"
#include "enemy_ai/StateController.h"
#include "health/HealthManager.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "tests/support/GameWorld.h"

namespace peek::testing {

inline constexpr int kEnemyLayer = 10;
inline constexpr int kPlayerLayer = 9;
inline constexpr int kCoverLayer = 11;
inline constexpr float kAiFrame = 1.0f / 60.0f;

class AiWorld : public ::testing::Test {
protected:
  void SetUp() override {
    StartGameWorld();
    EnemyAI::AiAssets::ClearCache();
    EnemyAI::StateController::ClearCoverSpotTable();
    stats = std::make_unique<EnemyAI::GeneralStats>();
    stats->coverMask = 1u << kCoverLayer;
    stats->obstacleMask = 1u << 0;
    stats->targetMask = 1u << kPlayerLayer;
    stats->shotMask = (1u << 0) | (1u << kCoverLayer) | (1u << kPlayerLayer);
    classStats = std::make_unique<EnemyAI::ClassStats>();
    remain = std::make_unique<EnemyAI::State>();
    remain->name = "RemainInState";
    idle = std::make_unique<EnemyAI::State>();
    idle->name = "Idle";

    World& w = World::Get();
    player = w.CreateObject("Player");
    player->tag = "Player";
    player->layer = kPlayerLayer;
    player->transform().SetPosition({0, 0, 10});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    playerHealth = player->AddComponent<HealthManager>();
  }
  void TearDown() override {
    World::Reset();
    EnemyAI::AiAssets::ClearCache();
    EnemyAI::StateController::ClearCoverSpotTable();
  }

  // An enemy at `at` facing +Z, with a capsule on the enemy layer and a navigation agent; `configure` sets
  // the controller's authored fields before its creation hook runs.
  EnemyAI::StateController* MakeEnemy(const std::string& name, Vec3 at,
                                      const std::function<void(EnemyAI::StateController&)>& configure = {},
                                      EnemyAI::State* initial = nullptr) {
    World& w = World::Get();
    SceneObject* o = w.CreateObject(name);
    o->SetActive(false);
    o->tag = "Enemy";
    o->layer = kEnemyLayer;
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->radius = 0.3f;
    c->height = 1.8f;
    c->center = {0, 0.9f, 0};
    o->AddComponent<NavMeshAgent>();
    SceneObject* muzzle = nullptr;
    if (withBody) {
      o->AddComponent<Animator>()->SetController("anim/ai_enemy.json");
      muzzle = World::Get().CreateObject("muzzle", o);
      muzzle->transform().SetLocalPosition({0, 1.5f, 0.6f});
    }
    auto* sc = o->AddComponent<EnemyAI::StateController>();
    sc->generalStats = stats.get();
    sc->classStats = classStats.get();
    sc->remainState = remain.get();
    sc->currentState = initial ? initial : idle.get();
    sc->aimTarget = player;
    sc->viewRadius = 20.0f;
    sc->viewAngle = 120.0f;
    sc->perceptionRadius = 10.0f;
    sc->bullets = 10;
    if (configure) configure(*sc);
    o->SetActive(true);
    // The test body has no hand bone to find the gun under: hand the muzzle over.
    if (muzzle && sc->enemyAnimation) sc->enemyAnimation->gunMuzzle = muzzle;
    return sc;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(kAiFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kAiFrame + 0.5f)); }

  // A static box on a layer, e.g. a low wall.
  SceneObject* MakeBox(const std::string& name, Vec3 at, Vec3 size, int layer) {
    SceneObject* o = World::Get().CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  // A walkable floor 60 x 60 m around the origin, with the given boxes as obstacles.
  void BuildFloor(const std::vector<std::pair<Vec3, Vec3>>& obstacles = {}) {
    NavMeshInput in;
    in.AddBox({0, -0.1f, 0}, {60, 0.2f, 60}, true);
    for (const auto& [at, size] : obstacles) in.AddBox(at, size, false);
    std::string error;
    ASSERT_TRUE(NavMesh::Build(in, NavMeshBuildSettings{}, &error)) << error;
  }

  bool withBody = false;  ///< enemies get an animator and a gun muzzle
  std::unique_ptr<EnemyAI::GeneralStats> stats;
  std::unique_ptr<EnemyAI::ClassStats> classStats;
  std::unique_ptr<EnemyAI::State> remain;
  std::unique_ptr<EnemyAI::State> idle;
  SceneObject* player = nullptr;
  HealthManager* playerHealth = nullptr;
};

}  // namespace peek::testing
