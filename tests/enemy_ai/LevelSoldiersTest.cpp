// The state-machine soldiers of the campaign ("Sablo 1", mode 0) walk around their crates, not into them. Each
// level that has soldiers is played along its route as in a game; at each soldier point the player holds fire
// (the shots alert the soldiers, who leave their patrol for cover, flank and search), and every frame each
// soldier's position and the corners of its path to where it is going are checked against every solid of the
// level: crates, covers and the arena's walls. The levels are read from the scene, so new ones are covered
// without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "app/host/HostOptions.h"
#include "combat/ShootBehaviour.h"
#include "controls/DemoSceneManagement.h"
#include "enemies/Enemy.h"
#include "enemy_ai/CoverLookup.h"
#include "enemy_ai/EnemyHealth.h"
#include "enemy_ai/StateController.h"
#include "flow/GamePlayManager.h"
#include "health/PlayerHealth.h"
#include "level/LevelManager.h"
#include "movement/PointToPointCover.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/Collider.h"
#include "progress/GameConstant.h"
#include "soldier/CoverBehaviour.h"
#include "tests/support/ShippedGame.h"

namespace peek {
namespace {

constexpr float kFrame = 1.0f / 30.0f;  // the fixture's frame
// Seconds the fight at a soldier point is watched: they hear the shots, run to cover, change cover, search.
constexpr float kWatchSeconds = 25.0f;
// The soldier's centre keeps at least this far from a solid's side (metres): his body's half width. The mesh
// keeps agents 0.35 m off, less up to a cell (0.2 m) where its simplified borders cut corners.
constexpr float kClearance = 0.15f;

// A solid box of the level, as its collider stands.
struct Solid {
  std::string name;
  Mat4 worldToLocal;
  Vec3 center, half, scale;
};

// How far `p` lies outside the box, in metres along its axes (the largest of the three); negative inside.
float Outside(const Solid& s, const Vec3& p) {
  const Vec3 l = Vec3(s.worldToLocal * Vec4(p, 1.0f)) - s.center;
  float out = -1e9f;
  for (int k = 0; k < 3; ++k) out = std::max(out, (std::abs(l[k]) - s.half[k]) * s.scale[k]);
  return out;
}

// Every box that blocks the soldiers where they walk: the non-walkable navigation sources (crates, covers,
// walls) of the active scene.
std::vector<Solid> SolidsOfTheScene() {
  std::vector<Solid> solids;
  for (NavMeshSource* src : World::Get().FindComponents<NavMeshSource>()) {
    if (!src->isActiveAndEnabled() || src->walkable) continue;
    for (Collider* c : src->owner().GetComponentsInChildren<Collider>()) {
      auto* box = dynamic_cast<BoxCollider*>(c);
      if (!box || c->isTrigger || !c->isActiveAndEnabled()) continue;
      const Transform& t = c->transform();
      const Transform* up = t.parent();
      solids.push_back({(up ? up->owner().name + "/" : std::string()) + t.owner().name, glm::inverse(t.localToWorldMatrix()), box->center, box->size * 0.5f,
                        t.lossyScale()});
    }
  }
  return solids;
}

struct Breach {
  std::string what;   // "level 4 point 3 Soldier 1 at 12.3 s: position"
  std::string solid;  // the solid it is in or too near
  float outside;      // metres beyond the solid's side; below kClearance is a breach
};

class LevelSoldiersTest : public testing::ShippedGame<> {
 protected:

  // The soldiers' positions and path corners, against the level's solids. The soldiers are checked from the
  // moment their group wakes; the worst frame of each soldier is kept.
  void Check(const std::string& where, const std::vector<StateController*>& soldiers, const std::vector<Solid>& solids,
             float t) {
    for (StateController* s : soldiers) {
      if (!s || !s->isActiveAndEnabled()) continue;
      const Vec3 at = s->transform().position();
      std::vector<std::pair<std::string, Vec3>> points{{"position", at}};
      NavMeshAgent* agent = s->nav.Get();
      NavMeshPath path;
      if (agent && agent->hasPath() && agent->CalculatePath(agent->destination(), path))
        for (std::size_t k = 0; k < path.corners.size(); ++k)
          points.push_back({"path corner " + std::to_string(k), path.corners[k]});
      for (const auto& [what, p] : points) {
        const Vec3 body = p + Vec3(0.0f, 0.5f, 0.0f);  // waist high: inside any crate he could stand in
        for (const Solid& solid : solids) {
          const float out = Outside(solid, body);
          if (out < kClearance) {
            char when[32];
            std::snprintf(when, sizeof when, " at %.1f s", t);
            breaches.push_back({where + " " + s->owner().name + when + ": " + what, solid.name, out});
          }
        }
      }
    }
  }

  std::vector<Breach> breaches;
  int soldierPoints = 0, framesChecked = 0, spotsChecked = 0;
};

TEST_F(LevelSoldiersTest, SoldiersKeepOutOfTheCratesAndCoversOfEveryLevel) {
  ASSERT_TRUE(World::Get().LoadSceneNow("Sablo 1"));
  World::Get().Step(kFrame);
  ASSERT_NE(GamePlayManager::instance, nullptr);
  const int levels = GamePlayManager::instance->modes[0]->transform().childCount();
  for (int level = 0; level < levels; ++level) {
    GameConstant::SetModeSelection(0);
    GameConstant::SetLevelSelection(level);
    ASSERT_TRUE(World::Get().LoadSceneNow("Sablo 1"));
    Run(0.2f);
    GamePlayManager* gm = GamePlayManager::instance;
    LevelManager* lm = gm->lm.Get();
    ASSERT_TRUE(lm) << "level " << level;
    // The points with soldiers; a level without them is not played.
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < lm->enemies.size(); ++i)
      if (SceneObject* g = lm->enemies[i].Get(); g && !g->GetComponentsInChildren<StateController>(true).empty())
        last = i, any = true;
    if (!any) continue;
    SceneObject* player = gm->playerobj.Get();
    auto* health = player->GetComponent<PlayerHealth>();
    health->health = health->totalHealth = 1e9f;  // the soldiers' paths are under test here, not the fight
    auto* p2p = player->GetComponent<PointToPointCover>();
    auto* cover = player->GetComponent<CoverBehaviour>();
    Run(3.2f);
    gm->OkObjectiveBtn();
    player->GetComponent<ShootBehaviour>()->aimAssistStrength = 0.0f;  // the shots alert; they need not hit
    const std::vector<Solid> solids = SolidsOfTheScene();
    for (std::size_t i = 0; i <= last; ++i) {
      ASSERT_TRUE(RunUntil([&] { return !p2p->isMoving && cover->incover; }, 60.0f))
          << "level " << level << " never reached point " << i;
      SceneObject* group = lm->enemies[i].Get();
      for (Enemy* e : group->GetComponentsInChildren<Enemy>()) e->damageTakenPerHit = 0.0f;
      std::vector<StateController*> soldiers = group->GetComponentsInChildren<StateController>();
      if (!soldiers.empty()) {
        ++soldierPoints;
        for (EnemyHealth* h : group->GetComponentsInChildren<EnemyHealth>()) h->health = 1e9f;
        const std::string where = "level " + std::to_string(level) + " point " + std::to_string(i);
        // Where the soldiers may take cover: every spot their cover finder offers.
        if (CoverLookup* lookup = soldiers[0]->coverLookup.Get())
          for (const auto& spots : lookup->allCoverSpots())
            for (const Vec3& spot : spots) {
              ++spotsChecked;
              for (const Solid& solid : solids)
                if (const float out = Outside(solid, spot + Vec3(0.0f, 0.5f, 0.0f)); out < kClearance)
                  breaches.push_back({where + ": cover spot", solid.name, out});
            }
        DemoSceneManagement::instance->ShootButtonDownClick(true);
        for (float t = 0.0f; t < kWatchSeconds; t += kFrame) {
          World::Get().Step(kFrame);
          Check(where, soldiers, solids, t);
          ++framesChecked;
        }
        DemoSceneManagement::instance->ShootButtonDownClick(false);
      }
      if (i < last) p2p->MoveToNextPointManual();
    }
  }
  ASSERT_GT(soldierPoints, 0) << "no level has state-machine soldiers";
  EXPECT_GT(spotsChecked, 0);
  std::printf("%d soldier points, %d frames, %d cover spots checked; %zu breaches\n", soldierPoints, framesChecked,
              spotsChecked, breaches.size());
  // One line per soldier and solid: the deepest breach.
  std::vector<Breach> worst;
  for (const Breach& b : breaches) {
    auto it = std::find_if(worst.begin(), worst.end(), [&](const Breach& w) {
      return w.solid == b.solid && w.what.substr(0, w.what.find(" at ")) == b.what.substr(0, b.what.find(" at "));
    });
    if (it == worst.end()) worst.push_back(b);
    else if (b.outside < it->outside) *it = b;
  }
  for (const Breach& b : worst)
    ADD_FAILURE() << b.what << " is " << b.outside << " m outside " << b.solid << " (at least " << kClearance
                  << " m wanted)";
}

}  // namespace
}  // namespace peek
