// The hurt indicator read as a direction: turned toward the shooter, it sits at the edge of the screen on the
// shooter's side (a wedge at the top for a shot from ahead, at the right edge for one from the right).
#include <gtest/gtest.h>

#include <cmath>

#include "health/HurtHUD.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/GameWorld.h"

using namespace peek;

namespace {

TEST(HurtIndicatorEdgeTest, TheWedgeSitsAtTheEdgeItPointsTo) {
  peek::testing::StartGameWorld();
  World& w = World::Get();
  // The health HUD: a 1280 x 720 area; the wedge 300 x 76, kept 76 / 2 + 6 = 44 units inside the edge.
  SceneObject* area = w.CreateObject("HealthHUD");
  auto* art = area->AddComponent<RectTransform>();
  art->anchorMin = art->anchorMax = {0.5f, 0.5f};
  art->sizeDelta = {1280.0f, 720.0f};
  SceneObject* wedge = w.CreateObject("Hurt", area);
  auto* rt = wedge->AddComponent<RectTransform>();
  rt->sizeDelta = {300.0f, 76.0f};
  Image* img = wedge->AddComponent<Image>();
  struct Case {
    float angle;  // degrees about the screen's normal: 0 ahead, -90 right, +90 left
    Vec2 at;
  };
  const float hx = 640.0f - 44.0f, hy = 360.0f - 44.0f;
  const Case cases[] = {{0.0f, {0.0f, hy}},     {-90.0f, {hx, 0.0f}},  {90.0f, {-hx, 0.0f}},
                        {180.0f, {0.0f, -hy}},  {45.0f, {-hy, hy}},    {-30.0f, {hy * std::tan(0.5235988f), hy}},
                        {-75.0f, {hx, hx / std::tan(1.3089969f)}}};
  for (const Case& c : cases) {
    wedge->transform().SetLocalEulerAngles({0.0f, 0.0f, c.angle});
    HurtHUD::PlaceAtEdge(*img);
    EXPECT_NEAR(rt->anchoredPosition.x, c.at.x, 0.5f) << c.angle;
    EXPECT_NEAR(rt->anchoredPosition.y, c.at.y, 0.5f) << c.angle;
  }
  World::Reset();
}

TEST(HurtIndicatorEdgeTest, AShooterToTheRightPutsTheWedgeAtTheRightEdge) {
  peek::testing::StartGameWorld();
  World& w = World::Get();
  SceneObject* area = w.CreateObject("HealthHUD");
  auto* art = area->AddComponent<RectTransform>();
  art->sizeDelta = {1280.0f, 720.0f};
  SceneObject* wedge = w.CreateObject("Hurt", area);
  auto* rt = wedge->AddComponent<RectTransform>();
  rt->sizeDelta = {300.0f, 76.0f};
  Image* img = wedge->AddComponent<Image>();
  HurtHUD* hud = w.CreateObject("Player")->AddComponent<HurtHUD>();
  // The camera looks along +Z; the shooter stands 10 m to its right.
  hud->SetRotation(*img, {0.0f, 0.0f, 1.0f}, {10.0f, 0.0f, 0.0f});
  HurtHUD::PlaceAtEdge(*img);
  EXPECT_GT(rt->anchoredPosition.x, 500.0f);
  EXPECT_NEAR(rt->anchoredPosition.y, 0.0f, 0.5f);
  World::Reset();
}

}  // namespace
