// A state-machine soldier for body tests: the shipped body template (bones with colliders, kinematic bodies
// and joints, gun, health bar) given a navigation agent and a controller, standing on a built floor; and
// counters for the messages the body sends to the player and to the "GameController" object.
#pragma once

#include <string>

#include "enemy_ai/EnemyHealth.h"
#include "enemy_ai/StateController.h"
#include "platform/anim/Animator.h"
#include "platform/data/Spawning.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "tests/enemy_ai/AiTestFixture.h"

namespace peek::testing {

// Counts the named messages the enemy body sends.
class BodyMessageCounter : public Component {
public:
  int killed = 0;
  int headShots = 0;
  void OnEnemyKilled() { ++killed; }
  void HeadShotCallback() { ++headShots; }
  static void Describe(TypeBuilder<BodyMessageCounter>& t) {
    t.Method("OnEnemyKilled", &BodyMessageCounter::OnEnemyKilled)
        .Method("HeadShotCallback", &BodyMessageCounter::HeadShotCallback);
  }
};

class EnemyBodyWorld : public AiWorld {
protected:
  void SetUp() override {
    AiWorld::SetUp();
    if (!TypeRegistry::Get().Find("BodyMessageCounter")) RegisterComponent<BodyMessageCounter>("BodyMessageCounter");
    World& w = World::Get();
    SceneObject* floor = MakeBox("Floor", {0, -0.1f, 0}, {40, 0.2f, 40}, 0);
    (void)floor;
    NavMeshInput in;
    in.AddBox({0, -0.1f, 0}, {40, 0.2f, 40}, true);
    std::string error;
    ASSERT_TRUE(NavMesh::Build(in, NavMeshBuildSettings{}, &error)) << error;
    gameController = w.CreateObject("GameController");
    gameController->tag = "GameController";
    gcCounter = gameController->AddComponent<BodyMessageCounter>();
    playerCounter = player->AddComponent<BodyMessageCounter>();
  }

  // The soldier at `at`, facing +Z, with an idle brain.
  EnemyAI::StateController* SpawnSoldier(Vec3 at) {
    std::string error;
    TemplateRef body = LoadTemplate("templates/ai_soldier.json", &error);
    EXPECT_TRUE(body) << error;
    if (!body) return nullptr;
    SceneObject* o = Spawn(body, at, kIdentity);
    o->SetActive(false);
    o->AddComponent<NavMeshAgent>();
    auto* sc = o->AddComponent<EnemyAI::StateController>();
    sc->generalStats = stats.get();
    sc->classStats = classStats.get();
    sc->remainState = remain.get();
    sc->currentState = idle.get();
    sc->aimTarget = player;
    sc->viewRadius = 20.0f;
    sc->viewAngle = 120.0f;
    sc->perceptionRadius = 10.0f;
    o->SetActive(true);
    soldier = o;
    health = o->GetComponent<EnemyAI::EnemyHealth>();
    anim = o->GetComponent<Animator>();
    return sc;
  }

  Collider* BoneCollider(HumanBone role) const {
    Transform* t = anim->GetBoneTransform(role);
    return t ? t->owner().GetComponent<Collider>() : nullptr;
  }

  // One hit on a bone, travelling along +Z.
  void Hit(HumanBone role, float damage) {
    Collider* part = BoneCollider(role);
    const Vec3 at = part ? part->bounds().center : soldier->transform().position();
    health->TakeDamage(at, {0, 0, 1}, damage, part, nullptr);
  }

  SceneObject* gameController = nullptr;
  BodyMessageCounter* gcCounter = nullptr;
  BodyMessageCounter* playerCounter = nullptr;
  SceneObject* soldier = nullptr;
  EnemyAI::EnemyHealth* health = nullptr;
  Animator* anim = nullptr;
};

}  // namespace peek::testing
