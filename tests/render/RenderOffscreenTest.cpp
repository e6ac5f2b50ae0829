// The GL backend drawing offscreen (SDL's offscreen driver, EGL + Mesa). Skipped when no GL context
// can be created on this machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Render.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestScene.h"

namespace peek {
namespace {

constexpr int kWidth = 320, kHeight = 180;

class RenderOffscreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::StartUiWorld(RenderMode::Offscreen, kWidth, kHeight);
    if (!Render::drawsPixels()) GTEST_SKIP() << "no offscreen GL context on this machine (renderer: "
                                             << Render::backendName() << ")";
  }
  void TearDown() override {
    // The render service outlives the world between tests; so would a graphics choice handed to it.
    if (RenderService* r = RenderService::Current()) r->SetGraphics({});
    testing::StopUiWorld();
  }

  // A camera looking at a lit box on a floor, with a volume for the grading tests.
  void BuildScene() {
    World& w = World::Get();
    SceneObject* cam = w.CreateObject("Camera");
    cam->transform().SetPosition({0, 2, -6});
    cam->transform().SetEulerAngles({15, 0, 0});
    cam->AddComponent<Camera>()->backgroundColor = {0.2f, 0.3f, 0.8f, 1};
    w.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 20, 0});
    w.CreateObject("Floor")->AddComponent<MeshRenderer>()->mesh = PrimitiveShape::Plane;
    SceneObject* box = w.CreateObject("Box");
    box->transform().SetPosition({0, 0.5f, 0});
    box->AddComponent<MeshRenderer>()->color = {0.9f, 0.3f, 0.1f, 1};
    SceneObject* ball = w.CreateObject("Ball");
    ball->transform().SetPosition({-1.5f, 1.0f, 0.5f});
    ball->AddComponent<MeshRenderer>()->mesh = PrimitiveShape::Sphere;  // shading varies across it
    volume = w.CreateObject("GameController")->AddComponent<PostProcessVolume>();
  }

  std::vector<std::uint8_t> Draw() {
    World::Get().Step(1.0f / 60.0f);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(Render::ReadPixels(rgba, &w, &h));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    return rgba;
  }
  // Pixel (x, y) with y from the top row, as ReadPixels returns them.
  static const std::uint8_t* At(const std::vector<std::uint8_t>& px, int x, int y) {
    return &px[(static_cast<std::size_t>(y) * kWidth + x) * 4];
  }

  PostProcessVolume* volume = nullptr;
};

TEST_F(RenderOffscreenTest, ASmallSceneIsNotOneFlatColour) {
  BuildScene();
  auto px = Draw();
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < px.size(); i += 4) colours.insert(px[i] | px[i + 1] << 8 | px[i + 2] << 16);
  EXPECT_GT(colours.size(), 20u);
  // The sky (clear colour) at the top, the box in the middle: clearly different.
  const std::uint8_t* sky = At(px, 5, 2);
  EXPECT_NEAR(sky[0], 51, 3);
  EXPECT_NEAR(sky[2], 204, 3);
  const std::uint8_t* middle = At(px, kWidth / 2, kHeight / 2 + 5);
  EXPECT_GT(middle[0], middle[2]) << "the orange box should be at the centre";
}

TEST_F(RenderOffscreenTest, SaturationMinusHundredTurnsTheFrameGrey) {
  BuildScene();
  auto colourful = Draw();
  int coloured = 0;
  for (std::size_t i = 0; i < colourful.size(); i += 4)
    if (std::abs(colourful[i] - colourful[i + 2]) > 20) ++coloured;
  ASSERT_GT(coloured, 1000);
  volume->profile.colorGrading.saturation = -100.0f;
  auto grey = Draw();
  for (std::size_t i = 0; i < grey.size(); i += 4) {
    ASSERT_LE(std::abs(grey[i] - grey[i + 1]), 2) << "pixel " << i / 4;
    ASSERT_LE(std::abs(grey[i] - grey[i + 2]), 2) << "pixel " << i / 4;
  }
  // Brightness -100 leaves the scene black.
  volume->profile.colorGrading.saturation = 0.0f;
  volume->profile.colorGrading.brightness = -100.0f;
  auto dark = Draw();
  EXPECT_LE(*std::max_element(dark.begin(), dark.end() - 0, [](auto a, auto b) { return a < b; }), 255);
  for (std::size_t i = 0; i < dark.size(); i += 4) ASSERT_LE(dark[i] + dark[i + 1] + dark[i + 2], 3);
}

TEST_F(RenderOffscreenTest, TranslucentMeshesShowWhatLiesBehindThem) {
  BuildScene();
  SceneObject* pane = World::Get().CreateObject("Pane");
  pane->transform().SetPosition({0, 0.6f, -2.5f});
  pane->transform().SetLocalScale({1.2f, 1.2f, 0.1f});
  auto* pane_renderer = pane->AddComponent<MeshRenderer>();
  pane_renderer->color = {0.1f, 0.2f, 1.0f, 1.0f};
  const auto opaque = Draw();
  pane_renderer->color.a = 0.4f;
  const auto seeThrough = Draw();
  const std::uint8_t* hidden = At(opaque, kWidth / 2, kHeight / 2 + 5);
  const std::uint8_t* shown = At(seeThrough, kWidth / 2, kHeight / 2 + 5);
  EXPECT_GT(shown[0], hidden[0] + 40) << "the orange box shows through the pane";
  EXPECT_GT(shown[2], 40) << "and the pane tints it";
  EXPECT_EQ(shown[3], 255) << "the frame stays opaque";
}

TEST_F(RenderOffscreenTest, BloomBrightensAroundBrightAreas) {
  BuildScene();
  World::Get().Find("Box")->GetComponent<MeshRenderer>()->color = {1, 1, 1, 1};
  auto plain = Draw();
  volume->profile.bloom.intensity = 7.0f;
  volume->profile.bloom.threshold = 0.5f;
  auto glowing = Draw();
  long sumPlain = 0, sumGlow = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    sumPlain += plain[i];
    sumGlow += glowing[i];
  }
  EXPECT_GT(sumGlow, sumPlain + static_cast<long>(plain.size()));  // on average more than one level brighter
}

TEST_F(RenderOffscreenTest, ImageWithHalfFillCoversHalfItsRectangle) {
  // No camera: the frame is black, so the image's pixels are easy to count.
  SceneObject* canvas = testing::MakeCanvas();
  canvas->GetComponent<Canvas>()->scaleWithScreenSize = false;  // one canvas unit = one pixel
  auto* image = testing::MakeElement(canvas, "Bar", 40, 60, 200, 40)->AddComponent<Image>();
  image->color = {1, 0, 0, 1};
  image->type = ImageType::Filled;
  image->SetFillAmount(0.5f);
  auto px = Draw();
  int red = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = At(px, x, y);
      if (p[0] > 200 && p[1] < 30) {
        ++red;
        // Inside the left half of the rectangle: x 40..139, rows from the top 180-100..180-61.
        EXPECT_TRUE(x >= 40 && x < 140 && y >= 80 && y < 120) << x << ", " << y;
      }
    }
  EXPECT_EQ(red, 100 * 40);
}

TEST_F(RenderOffscreenTest, ScreenshotWritesAPng) {
  BuildScene();
  Draw();
  const auto path = std::filesystem::temp_directory_path() / ("peek_shot_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(Render::Screenshot(path.string(), &error)) << error;
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  std::filesystem::remove(path);
  EXPECT_FALSE(Render::Screenshot("/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(RenderOffscreenTest, TheSunCastsShadowsAtTheQualityTheServiceIsHanded) {
  BuildScene();
  // The sun shines toward the camera, so the block's shadow falls on the floor in front of it.
  World::Get().Find("Sun")->transform().SetEulerAngles({50, 200, 0});
  SceneObject* block = World::Get().CreateObject("Block");
  block->transform().SetPosition({0.5f, 1.0f, 1.5f});
  block->transform().SetLocalScale({0.6f, 2.0f, 0.6f});
  block->AddComponent<MeshRenderer>();
  // The game reads the stored choice and hands it over; the renderer takes what it is handed.
  auto HandShadows = [](int quality) {
    GraphicsSettings g = RenderService::Current()->graphics();
    g.shadowQuality = quality;
    RenderService::Current()->SetGraphics(g);
  };
  auto bottomHalf = [&]() {
    auto px = Draw();
    std::vector<int> light;
    for (int y = kHeight / 2; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) light.push_back(At(px, x, y)[0] + At(px, x, y)[1] + At(px, x, y)[2]);
    return light;
  };
  HandShadows(0);
  const std::vector<int> unshadowed = bottomHalf();
  struct Case {
    int quality;
    int minShadowed, maxShadowed;  // floor pixels clearly darker than without shadows
  } cases[] = {{0, 0, 0}, {1, 300, 20000}, {2, 300, 20000}};
  for (const Case& c : cases) {
    HandShadows(c.quality);
    const std::vector<int> lit = bottomHalf();
    int darker = 0;
    for (std::size_t i = 0; i < lit.size(); ++i) darker += lit[i] < unshadowed[i] - 60;
    EXPECT_GE(darker, c.minShadowed) << "quality " << c.quality;
    EXPECT_LE(darker, c.maxShadowed) << "quality " << c.quality;
  }
  HandShadows(2);
}

TEST_F(RenderOffscreenTest, AnAtmosphereDrawsASkyGradientAndFog) {
  BuildScene();
  auto* sky = World::Get().CreateObject("Air")->AddComponent<Atmosphere>();
  sky->skyTop = {0.1f, 0.2f, 0.9f, 1};
  sky->skyHorizon = {0.9f, 0.9f, 0.8f, 1};
  sky->fogStart = 1000.0f;  // no fog yet
  sky->fogEnd = 2000.0f;
  auto clear = Draw();
  // The top of the frame is nearer the zenith than the rows above the horizon: bluer, darker.
  const std::uint8_t* top = At(clear, 5, 1);
  const std::uint8_t* low = At(clear, 5, kHeight / 3);
  EXPECT_GT(top[2], top[0] + 40) << int(top[0]) << " " << int(top[2]);
  EXPECT_GT(low[0], top[0] + 25) << int(low[0]) << " " << int(top[0]);
  const std::uint8_t* box = At(clear, kWidth / 2, kHeight / 2 + 5);
  const int boxRed = box[0];
  // Thick fog turns the box into the horizon's colour.
  sky->fogStart = 0.0f;
  sky->fogEnd = 2.0f;
  auto foggy = Draw();
  const std::uint8_t* fogged = At(foggy, kWidth / 2, kHeight / 2 + 5);
  EXPECT_NEAR(fogged[0], 0.9 * 255, 8);
  EXPECT_NEAR(fogged[2], 0.8 * 255, 8);
  EXPECT_NE(fogged[0], boxRed);
}

TEST_F(RenderOffscreenTest, ScreenshotsAreOpaqueEverywhere) {
  // Translucent interface over the scene: a dimming panel, a half-transparent bar and text.
  BuildScene();
  SceneObject* canvas = testing::MakeCanvas();
  canvas->GetComponent<Canvas>()->scaleWithScreenSize = false;
  testing::MakeElement(canvas, "Dim", 0, 0, kWidth, kHeight)->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
  testing::MakeElement(canvas, "Bar", 20, 20, 200, 30)->AddComponent<Image>()->color = {0.2f, 0.9f, 0.3f, 0.35f};
  auto* label = testing::MakeElement(canvas, "Label", 20, 60, 280, 60)->AddComponent<Text>();
  label->text = "HEALTH 70";
  label->fontSize = 40;
  auto px = Draw();
  int translucentInFrame = 0;
  for (std::size_t i = 3; i < px.size(); i += 4) translucentInFrame += px[i] != 255;
  EXPECT_EQ(translucentInFrame, 0) << "the drawn frame itself has pixels below full alpha";

  const auto path = std::filesystem::temp_directory_path() / ("peek_opaque_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(Render::Screenshot(path.string(), &error)) << error;
  int w = 0, h = 0, channels = 0;
  std::uint8_t* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  std::filesystem::remove(path);
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  int translucentInFile = 0;
  for (int i = 0; i < w * h; ++i) translucentInFile += png[i * 4 + 3] != 255;
  // The dimmed scene still shows through: the panel darkened it rather than replacing it.
  EXPECT_GT(png[(static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4], 0);
  stbi_image_free(png);
  EXPECT_EQ(translucentInFile, 0);
}


// The graphics choice as the game hands it over, and what the backend then drew.
void Hand(int shadows, float scale, bool effects) {
  GraphicsSettings g;
  g.shadowQuality = shadows;
  g.renderScale = scale;
  g.postProcessing = effects;
  RenderService::Current()->SetGraphics(g);
}
DrawnFrame Drawn() { return RenderService::Current()->backend().lastDrawn(); }

TEST_F(RenderOffscreenTest, TheGraphicsChoiceSetsTheSceneTargetTheShadowPassAndThePostPasses) {
  BuildScene();
  volume->profile.bloom.intensity = 7.0f;
  struct Case {
    int shadows;
    float scale;
    bool effects;
    int sceneW, sceneH, shadowMap, postPasses;
  } cases[] = {
      {2, 1.0f, true, 320, 180, 2048, 6},   // High: bright pass, two rounds of two blurs, grading
      {0, 0.5f, false, 160, 90, 0, 0},      // Low
      {1, 0.75f, true, 240, 135, 1024, 6},
      {2, 0.2f, false, 160, 90, 2048, 0},   // below the range: half
      {1, std::nanf(""), true, 320, 180, 1024, 6},
  };
  for (const Case& c : cases) {
    Hand(c.shadows, c.scale, c.effects);
    Draw();  // the picture read back is the frame's full size whatever the scene was drawn at
    const DrawnFrame d = Drawn();
    EXPECT_EQ(d.sceneWidth, c.sceneW) << c.scale;
    EXPECT_EQ(d.sceneHeight, c.sceneH) << c.scale;
    EXPECT_EQ(d.shadowMapSize, c.shadowMap) << c.shadows;
    EXPECT_EQ(d.postPasses, c.postPasses) << c.effects;
  }
  volume->profile.bloom.intensity = 0.0f;
  Hand(2, 1.0f, true);
  Draw();
  EXPECT_EQ(Drawn().postPasses, 1) << "no bloom: the grading pass alone";
}

TEST_F(RenderOffscreenTest, WithEffectsOffNeitherGradingNorBloomReachesThePicture) {
  BuildScene();
  World::Get().Find("Box")->GetComponent<MeshRenderer>()->color = {1, 1, 1, 1};
  Hand(2, 1.0f, false);
  const auto plain = Draw();
  volume->profile.colorGrading.saturation = -100.0f;
  volume->profile.colorGrading.contrast = 50.0f;
  volume->profile.bloom.intensity = 7.0f;
  volume->profile.bloom.threshold = 0.5f;
  EXPECT_EQ(Draw(), plain) << "effects off: the volume changes nothing";
  Hand(2, 1.0f, true);
  const auto graded = Draw();
  int coloured = 0;
  for (std::size_t i = 0; i < graded.size(); i += 4) coloured += std::abs(graded[i] - graded[i + 2]) > 20;
  EXPECT_EQ(coloured, 0) << "effects on: the same volume turns the frame grey";
}

TEST_F(RenderOffscreenTest, AtHalfScaleTheSceneFillsTheFrameAndTheInterfaceStaysSharp) {
  BuildScene();
  SceneObject* canvas = testing::MakeCanvas();
  canvas->GetComponent<Canvas>()->scaleWithScreenSize = false;  // one canvas unit = one pixel
  auto* bar = testing::MakeElement(canvas, "Bar", 41, 61, 101, 21)->AddComponent<Image>();
  bar->color = {1, 0, 1, 1};
  Hand(0, 1.0f, false);
  const auto full = Draw();
  Hand(0, 0.5f, false);
  const auto half = Draw();
  ASSERT_EQ(Drawn().sceneWidth, kWidth / 2);
  // The same view, scaled up: each corner and the box at the centre look as they do at full scale.
  for (const auto& [x, y] : {std::pair{3, 3}, {kWidth - 4, 3}, {3, kHeight - 4}, {kWidth - 4, kHeight - 4},
                            {kWidth / 2, kHeight / 2 + 5}})
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(At(half, x, y)[ch], At(full, x, y)[ch], 12) << x << ", " << y;
  EXPECT_NE(half, full) << "drawn at half size, the scene is not the same pixels";
  // The interface is drawn at the frame's own resolution: an odd-sized bar keeps its exact pixels.
  int magenta = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = At(half, x, y);
      if (p[0] > 250 && p[1] < 5 && p[2] > 250) ++magenta;
    }
  EXPECT_EQ(magenta, 101 * 21);
}

}  // namespace
}  // namespace peek
