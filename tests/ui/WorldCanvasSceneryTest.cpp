// World-space canvases (health bars over characters) are left out while scenery stands between the camera and
// them, and shown again once the view is clear; their own character never hides them.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace peek {
namespace {

class WorldCanvasScenery : public ::testing::Test {
protected:
  void SetUp() override {
    World::Reset();
    ASSERT_TRUE(InitPlatform({}));
    World& w = World::Get();
    SceneObject* eye = w.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();  // at the origin, looking along +z
    character = w.CreateObject("Character");
    character->transform().SetPosition({0.0f, 0.0f, 10.0f});
    character->AddComponent<CapsuleCollider>()->center = {0.0f, 1.0f, 0.0f};
    SceneObject* bar = w.CreateObject("HealthBar", character);
    bar->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});  // inside the character's own collider
    bar->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* rt = bar->AddComponent<RectTransform>();
    rt->sizeDelta = {100.0f, 12.0f};
    bar->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    SceneObject* fill = w.CreateObject("Fill", bar);
    fill->AddComponent<RectTransform>()->sizeDelta = {100.0f, 12.0f};
    fill->AddComponent<Image>();
  }
  void TearDown() override { World::Reset(); }
  std::size_t QuadsDrawn() {
    World::Get().Step(1.0f / 60.0f);
    return RenderService::Current()->overlay().quadCount();
  }
  SceneObject* character = nullptr;
};

TEST_F(WorldCanvasScenery, AWallBetweenTheCameraAndTheBarHidesItUntilItGoes) {
  EXPECT_EQ(QuadsDrawn(), 1u) << "in plain view, or behind its own character's collider";
  SceneObject* wall = World::Get().CreateObject("Wall");
  wall->transform().SetPosition({0.0f, 0.0f, 5.0f});
  BoxCollider* box = wall->AddComponent<BoxCollider>();
  box->size = {4.0f, 4.0f, 0.5f};
  EXPECT_EQ(QuadsDrawn(), 0u) << "drawn through the wall";
  box->isTrigger = true;
  EXPECT_EQ(QuadsDrawn(), 1u) << "a trigger hid it";
  World::Get().DestroyImmediate(wall);
  EXPECT_EQ(QuadsDrawn(), 1u);
}

}  // namespace
}  // namespace peek
