// The aimed peek's view at every cover point of every level of the shipped scenes: the soldier runs the
// level's route as in play, and at each point peeks (right, left) or rises (simple) toward each enemy of the
// point's group in turn. In that aimed view the ray through the screen's centre must meet neither the cover
// the soldier stands at nor the soldier himself, and the soldier's body must stay out of the middle fifth of
// the screen, so the player sees what he aims at. The levels are read from the scenes, so new ones are
// covered without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/DemoSceneManagement.h"
#include "platform/model/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/combat/CoverRouteFixture.h"

namespace peek {
namespace {

using cover_route::AimPointOf;
using cover_route::PointAt;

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

// Turns the orbit camera so that its centre looks at `target` from where the camera is now.
void AimAt(ThirdPersonOrbitCam& cam, const Vec3& target) {
  const Vec3 d = target - cam.transform().position();
  cam.angleH = std::atan2(d.x, d.z) * kRadToDegree;
  cam.angleV = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadToDegree;
}

// What the ray through the screen's centre meets of the soldier and his cover, and where his body is.
void LookThroughTheCentre(SceneObject& player, const SceneObject* cover, const Vec3& target, ViewAt& view) {
  view.rayMeets = cover_route::CentreRayMeets(player, cover, target);
  EXPECT_TRUE(BodyOnScreen(player, *Camera::main(), view)) << view.where << ": the soldier's body cannot be placed";
}

// The frame closer to breaking the rule: a met ray first, then the body deeper in the middle.
bool Worse(const ViewAt& a, const ViewAt& b) {
  if (a.rayMeets.empty() != b.rayMeets.empty()) return !a.rayMeets.empty();
  return a.clearance < b.clearance;
}

class PeekViewTest : public cover_route::CoverRouteFixture<::testing::TestWithParam<Scene>> {
protected:
  // Plays the route of the selected level and looks at the view of every aimed peek on it.
  void LookAtEveryPeek(int level, std::vector<ViewAt>& views) {
    WalkRoute(GetParam().name, level, [&](PointAt& at) {
      for (Enemy* e : at.enemies) {
        ViewAt view;
        view.where = at.Where() + " toward " + e->owner().name;
        DemoSceneManagement::instance->ShootButtonDownClick(true);
        // Aim for a while: the peek steps out, the camera eases to its peek offset.
        for (float t = 0.0f; t < 1.5f; t += frame) {
          AimAt(*at.orbit, AimPointOf(*e));
          World::Get().Step(frame);
        }
        // Then look through a whole hide-and-stand cycle of the enemy; the worst frame is the one reported.
        for (float t = 0.0f; t < kWatchSeconds; t += frame) {
          AimAt(*at.orbit, AimPointOf(*e));
          World::Get().Step(frame);
          ViewAt now = view;
          LookThroughTheCentre(*at.player, at.OwnCover(), AimPointOf(*e), now);
          if (Worse(now, view) || t == 0.0f) view = now;
        }
        views.push_back(view);
        DemoSceneManagement::instance->ShootButtonDownClick(false);
        Run(0.8f);
      }
    });
  }
};

TEST_P(PeekViewTest, AimedPeekSeesPastTheCoverAndTheSoldier) {
  const int levels = LevelCount(GetParam().name);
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
