// The aimed peek's view at every cover point of every level of the shipped scenes: the soldier runs the
// level's route as in play, and at each point peeks (right, left) or rises (simple) toward each enemy of the
// point's group in turn. In that aimed view the ray through the screen's centre must meet neither the cover
// the soldier stands at nor the soldier himself, and the soldier's body must stay out of the middle fifth of
// the screen, so the player sees what he aims at. The levels are read from the scenes, so new ones are
// covered without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "app/host/HostOptions.h"
#include "combat/ShootBehaviour.h"
#include "combat/ThirdPersonOrbitCam.h"
#include "controls/DemoSceneManagement.h"
#include "enemies/Enemy.h"
#include "flow/GamePlayManager.h"
#include "health/PlayerHealth.h"
#include "level/LevelManager.h"
#include "movement/PointToPointCover.h"
#include "progress/GameConstant.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/model/Model.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "soldier/CoverBehaviour.h"

namespace peek {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kRadToDegree = 57.29578f;
// The middle fifth of the screen on each axis: where the crosshair and the target are.
constexpr float kMiddleLow = 0.4f, kMiddleHigh = 0.6f;
// Seconds the view is watched at each target: longer than an enemy's hide-and-stand cycle.
constexpr float kWatchSeconds = 6.0f;

struct Scene {
  const char* name;
  const char* file;
};

struct ViewAt {
  std::string where;         // "level 2 point 1 (CoverPoint 1 left) toward Enemy 0"
  std::string rayMeets;      // what of the soldier or his cover the centre ray met, "" for nothing
  float boundsLeft = 0, boundsRight = 0, boundsBottom = 0, boundsTop = 0;  // fractions of the screen
  float clearance = 0;  // how far the body stays out of the middle fifth, screen fractions; <= 0 inside it
};

bool Within(const SceneObject* obj, const SceneObject* root) {
  for (const Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
    if (&t->owner() == root) return true;
  return false;
}

// The soldier's skinned body as the screen shows it, in fractions of the screen.
bool BodyOnScreen(SceneObject& player, const Camera& cam, ViewAt& out) {
  SkinnedMeshRenderer* skin = player.GetComponent<SkinnedMeshRenderer>();
  const Model* model = skin ? skin->Resolved() : nullptr;
  std::vector<Mat4> mats;
  if (!model || !skin->AppendSkin(mats)) return false;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const ModelVertex& v : model->vertices) {
    Vec4 p{0.0f};
    for (int k = 0; k < 4; ++k)
      if (v.weights[k] > 0.0f) p += v.weights[k] * (mats[v.joints[k]] * Vec4(v.position, 1.0f));
    const Vec3 s = cam.WorldToScreenPoint(Vec3(p));
    if (s.z <= 0.0f) continue;
    x0 = std::min(x0, s.x / w), x1 = std::max(x1, s.x / w);
    y0 = std::min(y0, s.y / h), y1 = std::max(y1, s.y / h);
  }
  out.boundsLeft = x0, out.boundsRight = x1, out.boundsBottom = y0, out.boundsTop = y1;
  out.clearance = std::max({kMiddleLow - x1, x0 - kMiddleHigh, kMiddleLow - y1, y0 - kMiddleHigh});
  return true;
}

Vec3 AimPointOf(const Enemy& e) {
  if (const SceneObject* bone = e.spineOrWeapon.Get()) return bone->transform().position();
  return e.transform().position() + kUp * 1.3f;
}

// Turns the orbit camera so that its centre looks at `target` from where the camera is now.
void AimAt(ThirdPersonOrbitCam& cam, const Vec3& target) {
  const Vec3 d = target - cam.transform().position();
  cam.angleH = std::atan2(d.x, d.z) * kRadToDegree;
  cam.angleV = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadToDegree;
}

// What the ray through the screen's centre meets of the soldier and his cover, and where his body is.
void LookThroughTheCentre(SceneObject& player, const SceneObject* cover, const Vec3& target, ViewAt& view) {
  const Camera* cam = Camera::main();
  const Vec3 from = cam->transform().position();
  const float reach = glm::length(target - from);
  view.rayMeets.clear();
  for (const RaycastHit& hit :
       Physics::RaycastAll(from, cam->transform().forward(), reach, kDefaultRaycastLayers, QueryTriggers::Ignore)) {
    if (Within(hit.object, &player)) view.rayMeets = "the soldier (" + hit.object->name + ")";
    if (Within(hit.object, cover)) view.rayMeets = "his cover " + hit.object->name;
  }
  EXPECT_TRUE(BodyOnScreen(player, *cam, view)) << view.where << ": the soldier's body cannot be placed";
}

// The frame closer to breaking the rule: a met ray first, then the body deeper in the middle.
bool Worse(const ViewAt& a, const ViewAt& b) {
  if (a.rayMeets.empty() != b.rayMeets.empty()) return !a.rayMeets.empty();
  return a.clearance < b.clearance;
}

class PeekViewTest : public ::testing::TestWithParam<Scene> {
protected:
  void SetUp() override {
    Log::SetConsoleEcho(false);
    World::Reset();
    Content::SetRoot(std::string(PEEKSHOT_SOURCE_DIR) + "/content");
    HostOptions options;
    options.prefsPath = ":memory:";
    std::string error;
    ASSERT_TRUE(StartGame(options, false, &error)) << error;
    Screen::SetSize(1280, 720);
  }
  void TearDown() override { StopGame(); }

  // Runs frames until `done` holds or `seconds` pass; false on the timeout.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      if (done()) return true;
      World::Get().Step(kFrame);
    }
    return done();
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) World::Get().Step(kFrame);
  }

  // Plays the route of the selected level and looks at the view of every aimed peek on it.
  void LookAtEveryPeek(int level, std::vector<ViewAt>& views) {
    GameConstant::SetModeSelection(0);
    GameConstant::SetLevelSelection(level);
    ASSERT_TRUE(World::Get().LoadSceneNow(GetParam().name));
    Run(0.2f);
    GamePlayManager* gm = GamePlayManager::instance;
    ASSERT_NE(gm, nullptr);
    LevelManager* lm = gm->lm.Get();
    SceneObject* player = gm->playerobj.Get();
    ASSERT_TRUE(lm && player);
    auto* health = player->GetComponent<PlayerHealth>();
    health->health = health->totalHealth = 1e9f;  // the view is under test here, not the fight
    auto* shoot = player->GetComponent<ShootBehaviour>();
    auto* p2p = player->GetComponent<PointToPointCover>();
    auto* cover = player->GetComponent<CoverBehaviour>();
    ThirdPersonOrbitCam* orbit = gm->orbitCam.Get();
    Run(3.2f);  // the start countdown hands the soldier his behaviours
    gm->OkObjectiveBtn();
    shoot->aimAssistStrength = 0.0f;  // the test aims by itself, at each enemy in turn
    for (std::size_t i = 0; i < lm->player_cover_pos.size(); ++i) {
      const std::string point = lm->player_cover_pos[i]->name;
      ASSERT_TRUE(RunUntil([&] { return !p2p->isMoving && cover->incover; }, 60.0f))
          << "level " << level << " never reached " << point;
      SceneObject* group = lm->enemies[i].Get();
      std::vector<Enemy*> enemies = group->GetComponentsInChildren<Enemy>();
      for (Enemy* e : enemies) e->damageTakenPerHit = 0.0f;  // they stay to be aimed at
      RunUntil([&] {
        return std::all_of(enemies.begin(), enemies.end(), [](Enemy* e) { return !e->ismoving; });
      }, 10.0f);
      for (Enemy* e : enemies) {
        ViewAt view;
        view.where = "level " + std::to_string(level) + " point " + std::to_string(i) + " (" + point + ") toward " +
                     e->owner().name;
        DemoSceneManagement::instance->ShootButtonDownClick(true);
        // Aim for a while: the peek steps out, the camera eases to its peek offset.
        for (float t = 0.0f; t < 1.5f; t += kFrame) {
          AimAt(*orbit, AimPointOf(*e));
          World::Get().Step(kFrame);
        }
        // Then look through a whole hide-and-stand cycle of the enemy; the worst frame is the one reported.
        for (float t = 0.0f; t < kWatchSeconds; t += kFrame) {
          AimAt(*orbit, AimPointOf(*e));
          World::Get().Step(kFrame);
          ViewAt now = view;
          LookThroughTheCentre(*player, lm->player_covers[i].Get(), AimPointOf(*e), now);
          if (Worse(now, view) || t == 0.0f) view = now;
        }
        views.push_back(view);
        DemoSceneManagement::instance->ShootButtonDownClick(false);
        Run(0.8f);
      }
      if (i + 1 < lm->player_cover_pos.size()) p2p->MoveToNextPointManual();
    }
  }
};

TEST_P(PeekViewTest, AimedPeekSeesPastTheCoverAndTheSoldier) {
  ASSERT_TRUE(World::Get().LoadSceneNow(GetParam().name));
  World::Get().Step(kFrame);
  GamePlayManager* gm = GamePlayManager::instance;
  ASSERT_NE(gm, nullptr);
  const int levels = gm->modes[static_cast<std::size_t>(gm->mode_no)]->transform().childCount();
  ASSERT_GT(levels, 0);
  std::vector<ViewAt> views;
  for (int level = 0; level < levels; ++level) {
    LookAtEveryPeek(level, views);
    if (HasFatalFailure()) return;
  }
  for (const ViewAt& v : views) {
    std::printf("%s: ray %s bounds x %.2f..%.2f y %.2f..%.2f%s\n", v.where.c_str(), v.rayMeets.c_str(), v.boundsLeft,
                v.boundsRight, v.boundsBottom, v.boundsTop, v.clearance <= 0 ? " IN MIDDLE" : "");
    EXPECT_EQ(v.rayMeets, "") << v.where;
    EXPECT_GT(v.clearance, 0.0f) << v.where << ": the soldier spans x " << v.boundsLeft << ".." << v.boundsRight
                             << ", y " << v.boundsBottom << ".." << v.boundsTop << " of the screen";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, PeekViewTest,
                         ::testing::Values(Scene{"Sablo 1", "sablo1.json"}, Scene{"Time Trial", "time_trial.json"}),
                         [](const ::testing::TestParamInfo<Scene>& p) {
                           return p.index == 0 ? std::string("Sablo1") : std::string("TimeTrial");
                         });

}  // namespace
}  // namespace peek
