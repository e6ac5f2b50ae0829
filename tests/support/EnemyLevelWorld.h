// The world of a fight with the game's own cover-cycle enemies: a level manager that is the running level
// (not started; one point whose quota no test reaches, so every kill is counted and nothing moves on), the
// player 10 m from the origin with a body and plenty of health, and enemies made on demand. No navigation
// mesh is built: an enemy without a destination counts as arrived and begins its cycle where it stands.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "enemies/Enemy.h"
#include "flow/GamePlayManager.h"
#include "health/PlayerHealth.h"
#include "level/LevelManager.h"
#include "movement/PointToPointCover.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/data/Spawning.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "tests/support/GameWorld.h"
#include "tests/support/RunningLevel.h"

namespace peek::testing {

class EnemyLevelWorld : public ::testing::Test {
protected:
  void SetUp() override {
    StartGameWorld();
    World& w = World::Get();
    SceneObject* flow = w.CreateObject("GameController");
    flow->SetActive(false);  // the level start is not under test; the kill count is
    gpm = flow->AddComponent<GamePlayManager>();
    InstallRunningLevel(gpm);
    SceneObject* level = w.CreateObject("Level");
    level->SetActive(false);
    LevelManager* lm = level->AddComponent<LevelManager>();
    lm->enemies_arr_count = {100};
    gpm->lm = lm;
    gpm->pointToPointCover = level->AddComponent<PointToPointCover>();

    player = w.CreateObject("Player");
    player->tag = "Player";
    player->transform().SetPosition({0, 0, 10});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    playerHealth = player->AddComponent<PlayerHealth>();
    playerHealth->health = 1000.0f;  // survives every test's shots
  }
  void TearDown() override {
    ClearRunningLevel();
    World::Reset();
  }

  // A cover-cycle enemy tagged "Enemy" at `at` with its fire point and blood effect, showing its health on
  // `bar`; inactive until woken, like a group on the player's arrival.
  SceneObject* MakeCoverEnemy(const std::string& name, Vec3 at, Image* bar) {
    World& w = World::Get();
    SceneObject* o = w.CreateObject(name);
    o->SetActive(false);
    o->tag = "Enemy";
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->radius = 0.3f;
    c->height = 1.8f;
    c->center = {0, 0.9f, 0};
    o->AddComponent<NavMeshAgent>();
    o->AddComponent<Animator>()->SetController("anim/cover_enemy.json");
    SceneObject* muzzle = w.CreateObject("FirePoint", o);
    muzzle->transform().SetLocalPosition({0, 1.45f, 0.8f});
    auto* e = o->AddComponent<Enemy>();
    e->firePoint = muzzle;
    e->health_filler = bar;
    std::string err;
    e->bloodHitEffect = LoadTemplate("templates/blood_hit.json", &err);
    EXPECT_TRUE(e->bloodHitEffect) << err;
    return o;
  }

  GamePlayManager* gpm = nullptr;
  SceneObject* player = nullptr;
  PlayerHealth* playerHealth = nullptr;
};

}  // namespace peek::testing
