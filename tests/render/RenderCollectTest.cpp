// The CPU side of the renderer on the null backend: batching by shape and colour, culling masks,
// projections, particles, and screenshots refused without pixels.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Render.h"
#include "platform/render/RenderService.h"
#include "tests/ui/UiTestScene.h"

namespace peek {
namespace {

// Checks what the render service gathers from a world before anything is drawn. A test puts
// cameras, meshes, lines or particles into the world, then Collect() has the service build its
// frame and hands it back for its passes, batches and bands to be read. Changes to components show
// up at the next Collect(), while particles also need World::Step to age. SetUp starts the UI
// world and TearDown stops it, so objects do not carry over between tests.
class RenderCollectTest : public ::testing::Test {
protected:
  void SetUp() override { testing::StartUiWorld(); }
  void TearDown() override { testing::StopUiWorld(); }
  Camera* MakeCamera() {
    SceneObject* cam = World::Get().CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    return cam->AddComponent<Camera>();
  }
  void MakeMesh(PrimitiveShape shape, Color color, int layer = 0) {
    SceneObject* o = World::Get().CreateObject("Mesh");
    o->layer = layer;
    auto* m = o->AddComponent<MeshRenderer>();
    m->mesh = shape;
    m->color = color;
  }
  // Hands back a reference, not a copy, so finish reading one result before collecting again.
  const FrameData& Collect() {
    RenderService::Current()->Collect();
    return RenderService::Current()->frame();
  }
};

TEST_F(RenderCollectTest, MeshesAreBatchedByShapeAndColour) {
  MakeCamera();
  const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  // Two shapes and three colours share no common factor, so i runs through all six pairs (0 is a
  // red sphere, 1 a green box, 6 a red sphere again) and each batch gets 15 meshes.
  for (int i = 0; i < 90; ++i) MakeMesh(i % 2 ? PrimitiveShape::Box : PrimitiveShape::Sphere, colours[i % 3]);
  const FrameData& f = Collect();
  ASSERT_EQ(f.passCount, 1u);
  EXPECT_EQ(f.passes[0].batchCount, 6u);
  EXPECT_EQ(f.passes[0].instanceCount(), 90u);
  EXPECT_EQ(f.drawCalls(), 6u);
  // A second frame reuses the batches rather than adding to them.
  EXPECT_EQ(Collect().passes[0].instanceCount(), 90u);
}

TEST_F(RenderCollectTest, CullingMaskSelectsLayersAndCanBeEmptied) {
  Camera* cam = MakeCamera();
  MakeMesh(PrimitiveShape::Box, {1, 1, 1, 1}, 0);
  MakeMesh(PrimitiveShape::Box, {1, 1, 1, 1}, 8);
  struct Case {
    LayerMask mask;
    // A mask holds one bit per layer: 1u << 8 picks only the mesh on layer 8, and 1u << 3 names a
    // layer with no mesh.
    std::size_t instances;
  } cases[] = {{kAllLayers, 2}, {1u << 8, 1}, {1u << 3, 0}, {0, 0}};
  for (const Case& c : cases) {
    cam->cullingMask = c.mask;
    EXPECT_EQ(Collect().passes[0].instanceCount(), c.instances) << c.mask;
  }
  cam->SetEnabled(false);
  // A disabled camera yields no pass at all, so the count is checked here and passes[0] is not
  // read.
  EXPECT_EQ(Collect().passCount, 0u);
}

TEST_F(RenderCollectTest, CamerasProjectTheWorldOntoTheScreen) {
  Camera* cam = MakeCamera();
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // +X is to the right and +Y up on the screen.
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 640.0f);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 360.0f);
  // The z result is depth along the view: the camera stands at -10, so a point at -20 lies behind
  // it and comes out negative.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
  Ray r = cam->ScreenPointToRay({640, 360});
  EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
  // Round trip through pixel (100, 600). The origin is taken from the centre ray and the direction
  // from another, so the match also needs both rays to start at the same point.
  Vec3 back = cam->WorldToScreenPoint(r.origin + cam->ScreenPointToRay({100, 600}).direction * 5.0f);
  EXPECT_NEAR(back.x, 100.0f, 0.05f);
  EXPECT_NEAR(back.y, 600.0f, 0.05f);
}

TEST_F(RenderCollectTest, ParticleEffectLivesForItsLifetime) {
  MakeCamera();
  SceneObject* o = World::Get().CreateObject("Sparks");
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->burstCount = 10;
  fx->startLifetime = 0.5f;
  World::Get().Step(1.0f / 60.0f);
  EXPECT_TRUE(fx->IsAlive());
  EXPECT_EQ(fx->particles().size(), 10u);
  // Six band vertices per particle, two triangles for each quad.
  EXPECT_EQ(Collect().passes[0].bands.size(), 10u * 6u);
  // 40 steps are about 0.67 s, past the 0.5 s lifetime.
  for (int i = 0; i < 40; ++i) World::Get().Step(1.0f / 60.0f);
  EXPECT_FALSE(fx->IsAlive());
  fx->loop = true;
  fx->Play();
  for (int i = 0; i < 120; ++i) World::Get().Step(1.0f / 60.0f);
  EXPECT_TRUE(fx->IsAlive());  // a looping effect keeps bursting
  fx->Stop();
  for (int i = 0; i < 60; ++i) World::Get().Step(1.0f / 60.0f);
  EXPECT_FALSE(fx->IsAlive());
}

TEST_F(RenderCollectTest, LinesBecomeBandsOfTheirWidth) {
  MakeCamera();
  auto* line = World::Get().CreateObject("Trail")->AddComponent<LineRenderer>();
  line->positions = {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  line->width = 0.2f;
  const auto& bands = Collect().passes[0].bands;
  // Three points make two segments of six vertices each.
  ASSERT_EQ(bands.size(), 12u);
  // The first segment runs along x, so its width lies along y, and vertices 0 and 2 sit on
  // opposite edges.
  EXPECT_NEAR(std::abs(bands[0].position.y - bands[2].position.y), 0.2f, 1e-5f);
}

TEST_F(RenderCollectTest, ScreenshotIsRefusedWithoutPixels) {
  MakeCamera();
  World::Get().Step(1.0f / 60.0f);
  std::string error;
  EXPECT_FALSE(Render::Screenshot("/tmp/never.png", &error));
  EXPECT_NE(error.find("offscreen"), std::string::npos) << error;
  EXPECT_STREQ(Render::backendName(), "null");
}

}  // namespace
}  // namespace peek
