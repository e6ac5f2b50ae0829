// A fixture that plays a level of a shipped scene as in play, from the objective to its last cover point,
// and hands each point to the test once the soldier has taken cover there and the point's enemies stand at
// their covers. The tests that look at what happens at every cover point of every level share it; the
// levels are read from the scenes, so new ones are covered without a change to the tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "enemies/Enemy.h"
#include "flow/GamePlayManager.h"
#include "health/PlayerHealth.h"
#include "level/LevelManager.h"
#include "movement/PointToPointCover.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "progress/GameConstant.h"
#include "soldier/CoverBehaviour.h"
#include "tests/support/ShippedGame.h"

namespace peek::cover_route {

// One cover point of the route, as the soldier stands at it.
struct PointAt {
  int level = 0;
  std::size_t index = 0;
  std::string point;  // the cover point's name: "CoverPoint 1 left"
  LevelManager* lm = nullptr;
  SceneObject* player = nullptr;
  ShootBehaviour* shoot = nullptr;
  PointToPointCover* p2p = nullptr;
  CoverBehaviour* cover = nullptr;
  ThirdPersonOrbitCam* orbit = nullptr;
  std::vector<Enemy*> enemies;  // the point's group, made harmless to themselves: they stay to be aimed at

  std::string Where() const {
    return "level " + std::to_string(level) + " point " + std::to_string(index) + " (" + point + ")";
  }
  SceneObject* OwnCover() const { return lm->player_covers[index].Get(); }
};

inline bool Within(const SceneObject* obj, const SceneObject* root) {
  for (const Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
    if (&t->owner() == root) return true;
  return false;
}

// The point an enemy is aimed at: the bone it turns toward the player, else its chest.
inline Vec3 AimPointOf(const Enemy& e) {
  if (const SceneObject* bone = e.spineOrWeapon.Get()) return bone->transform().position();
  return e.transform().position() + kUp * 1.3f;
}

// What the ray through the screen's centre meets of the soldier and of his cover on its way to `target`:
// "" for nothing, else the part it met.
inline std::string CentreRayMeets(const SceneObject& player, const SceneObject* cover, const Vec3& target) {
  const Camera* cam = Camera::main();
  if (!cam) return "no camera";
  const Vec3 from = cam->transform().position();
  std::string meets;
  for (const RaycastHit& hit : Physics::RaycastAll(from, cam->transform().forward(), glm::length(target - from),
                                                   kDefaultRaycastLayers, QueryTriggers::Ignore)) {
    if (Within(hit.object, &player)) meets = "the soldier (" + hit.object->name + ")";
    if (Within(hit.object, cover)) meets = "his cover " + hit.object->name;
  }
  return meets;
}

// `Base` is ::testing::Test or a parameterised test.
template <class Base>
class CoverRouteFixture : public testing::ShippedGame<Base> {
 protected:
  using testing::ShippedGame<Base>::frame;
  using testing::ShippedGame<Base>::Run;
  using testing::ShippedGame<Base>::RunUntil;

  void SetUp() override {
    testing::ShippedGame<Base>::SetUp();
    Screen::SetSize(1280, 720);
  }

  // The number of levels of mode 0 of `scene`.
  int LevelCount(const char* scene) {
    if (!World::Get().LoadSceneNow(scene)) return 0;
    World::Get().Step(frame);
    GamePlayManager* gm = GamePlayManager::instance;
    return gm ? gm->modes[static_cast<std::size_t>(gm->mode_no)]->transform().childCount() : 0;
  }

  // Plays the route of level `level` of mode 0 of `scene` and calls visit(PointAt&) at each cover point, once
  // the soldier is in cover there and the group's enemies have reached their covers. The soldier cannot die
  // and the aim assist is off: what is under test aims by itself. After the visit the soldier moves on.
  template <class Visit>
  void WalkRoute(const char* scene, int level, Visit visit) {
    GameConstant::SetModeSelection(0);
    GameConstant::SetLevelSelection(level);
    ASSERT_TRUE(World::Get().LoadSceneNow(scene));
    Run(0.2f);
    GamePlayManager* gm = GamePlayManager::instance;
    ASSERT_NE(gm, nullptr);
    PointAt at;
    at.level = level;
    at.lm = gm->lm.Get();
    at.player = gm->playerobj.Get();
    ASSERT_TRUE(at.lm && at.player);
    auto* health = at.player->GetComponent<PlayerHealth>();
    health->health = health->totalHealth = 1e9f;  // what happens at the points is under test here, not the fight
    at.shoot = at.player->GetComponent<ShootBehaviour>();
    at.p2p = at.player->GetComponent<PointToPointCover>();
    at.cover = at.player->GetComponent<CoverBehaviour>();
    at.orbit = gm->orbitCam.Get();
    Run(3.2f);  // the start countdown hands the soldier his behaviours
    gm->OkObjectiveBtn();
    at.shoot->aimAssistStrength = 0.0f;
    for (std::size_t i = 0; i < at.lm->player_cover_pos.size(); ++i) {
      at.index = i;
      at.point = at.lm->player_cover_pos[i]->name;
      ASSERT_TRUE(RunUntil([&] { return !at.p2p->isMoving && at.cover->incover; }, 60.0f))
          << "level " << level << " never reached " << at.point;
      at.enemies = at.lm->enemies[i]->GetComponentsInChildren<Enemy>();
      for (Enemy* e : at.enemies) e->damageTakenPerHit = 0.0f;
      RunUntil([&] { return std::all_of(at.enemies.begin(), at.enemies.end(), [](Enemy* e) { return !e->ismoving; }); },
               10.0f);
      visit(at);
      if (::testing::Test::HasFatalFailure()) return;
      if (i + 1 < at.lm->player_cover_pos.size()) at.p2p->MoveToNextPointManual();
    }
  }

};

}  // namespace peek::cover_route
