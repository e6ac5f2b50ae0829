// The renderer's CPU side on the null backend: collecting 500 meshes into batches, and laying out and
// drawing a full HUD (texts, bars, buttons, a round counter) into the overlay. Target: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace peek {
namespace {

// Times the CPU work of frames on a scene built in code. BuildScene fills the global World with
// props and a HUD, whose elements Element creates, and takes one step before any timing starts.
// One benchmark then times whole world steps, the other only the render service's Collect. Both
// fetch the current RenderService after BuildScene has initialised rendering, and both reset the
// World once their loop is over.
SceneObject* Element(SceneObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  SceneObject* o = World::Get().CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  // A single value serves as both anchors and the pivot, so pos is the gap between matching
  // corners: {1, 1} with {-24, -24} sets the element's top right corner 24 units in from its
  // parent's.
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

void BuildScene(int meshes) {
  // The benchmark library may call a benchmark function several times while it settles on an
  // iteration count, so each call starts from a fresh World.
  World::Reset();
  Log::SetConsoleEcho(false);
  PlatformOptions options;
  std::string error;
  InitRender(options, &error);
  InitUi(options, &error);
  World& w = World::Get();
  SceneObject* cam = w.CreateObject("Camera");
  cam->transform().SetPosition({0, 5, -20});
  cam->AddComponent<Camera>();
  w.CreateObject("Sun")->AddComponent<Light>();
  const Color palette[] = {{0.7f, 0.5f, 0.3f, 1}, {0.5f, 0.5f, 0.55f, 1}, {0.2f, 0.4f, 0.2f, 1},
                           {0.8f, 0.2f, 0.1f, 1}, {0.3f, 0.3f, 0.7f, 1}};
  SceneObject* level = w.CreateObject("Level");
  for (int i = 0; i < meshes; ++i) {
    SceneObject* o = w.CreateObject("Prop", level);
    // Rows of 25 props, 2 units apart; the integer division picks the row. Prop 30 lands at x 10,
    // z 2, and prop 499 at x 48, z 38.
    o->transform().SetLocalPosition({static_cast<float>(i % 25) * 2.0f, 0.5f, static_cast<float>(i / 25) * 2.0f});
    o->transform().SetLocalEulerAngles({0, static_cast<float>(i * 7 % 360), 0});
    auto* m = o->AddComponent<MeshRenderer>();
    // Four shapes against five colours share no common factor, so the pairs repeat only after 20
    // props: 500 props give 20 pairs of 25 props each.
    m->mesh = static_cast<PrimitiveShape>(i % 4);
    m->color = palette[i % 5];
  }

  // A full HUD: health bar with label, weapon display with 30 rounds, four buttons, objective text.
  SceneObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  SceneObject* health = Element(canvas, "HealthBar", {0, 0}, {24, 24}, {300, 24});
  health->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
  auto* bar = Element(health, "Bar", {0, 0}, {3, 3}, {294, 18})->AddComponent<Image>();
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0.7f);
  Element(health, "Label", {0, 0}, {0, 0}, {300, 24})->AddComponent<Text>()->text = "70";
  SceneObject* weapon = Element(canvas, "WeaponHUD", {1, 1}, {-24, -24}, {320, 120});
  weapon->AddComponent<CanvasGroup>();
  weapon->AddComponent<Image>()->color = {0, 0, 0, 0.4f};
  SceneObject* mag = Element(weapon, "Mag", {0, 0}, {8, 8}, {300, 20});
  // Rounds are 8 wide and start 10 apart, so the last one spans 290 to 298 and still fits the 300
  // wide Mag.
  for (int i = 0; i < 30; ++i) Element(mag, "Round", {0, 0}, {i * 10.0f, 0}, {8, 20})->AddComponent<Image>();
  Element(weapon, "Label", {0, 1}, {8, -8}, {300, 40})->AddComponent<Text>()->text = "24/120";
  const char* buttons[] = {"FIRE", "PAUSE", "WEAPON", "NEXT"};
  for (int i = 0; i < 4; ++i) {
    SceneObject* b = Element(canvas, buttons[i], {1, 0}, {-24.0f - i * 170.0f, 24}, {160, 56});
    b->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.75f};
    b->AddComponent<Button>();
    auto* t = Element(b, "Label", {0, 0}, {0, 0}, {160, 56})->AddComponent<Text>();
    t->text = buttons[i];
    t->alignment = TextAnchor::MiddleCenter;
    t->fontSize = 24;
  }
  auto* objective = Element(canvas, "Objective", {0.5f, 1}, {0, -80}, {700, 120})->AddComponent<Text>();
  objective->text = "Clear every cover point of the level. Enemies left: 12";
  objective->fontSize = 28;
  // Taken here so that the one-time start of the components stays out of the measured loops.
  w.Step(1.0f / 60.0f);  // starts everything
}

void BM_RenderFrame500MeshesAndHud(benchmark::State& state) {
  BuildScene(static_cast<int>(state.range(0)));
  RenderService* render = RenderService::Current();
  for (auto _ : state) {
    World::Get().Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(render->frame().passes.data());
  }
  // These counts describe the last frame only, not an average, and are read before World::Reset
  // clears the scene.
  state.counters["draw_calls"] = static_cast<double>(render->frame().drawCalls() + render->overlay().batches().size());
  state.counters["overlay_quads"] = static_cast<double>(render->overlay().quadCount());
  World::Reset();
}
BENCHMARK(BM_RenderFrame500MeshesAndHud)->Arg(500)->Unit(benchmark::kMicrosecond);

// No step runs inside the loop, so the scene stays still and component updates are not part of the
// time. The two sizes show how the cost grows with the mesh count while the HUD stays the same.
void BM_CollectMeshesOnly(benchmark::State& state) {
  BuildScene(static_cast<int>(state.range(0)));
  RenderService* render = RenderService::Current();
  for (auto _ : state) {
    render->Collect();
    benchmark::DoNotOptimize(render->frame().passes.data());
  }
  World::Reset();
}
BENCHMARK(BM_CollectMeshesOnly)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace peek

BENCHMARK_MAIN();
