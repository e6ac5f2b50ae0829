// The frame with 40 animated characters and the sun's shadows on, at 1920x1080: the skinned glTF characters
// beside the same scene with the capsule stand-ins they replaced (a capsule body, a ball head and a box gun
// over the same animated bones). Each runs on the null backend (the engine's side: animation, joint matrices,
// draw lists) and on the GL backend offscreen (plus the driver; on this machine Mesa rasterises in software
// on worker threads, which the CPU column of the main thread does not count). Target: the skinned frame
// under twice the stand-ins' CPU time.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Platform.h"
#include "platform/anim/AnimationModule.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/model/Model.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderService.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace peek {
namespace {

constexpr int kCharacters = 40;

enum Variant { kSkinned = 0, kStandIns = 1 };

bool Build(Variant variant, RenderMode mode) {
  World::Reset();
  Log::SetConsoleEcho(false);
  PlatformOptions options;
  options.render = mode;
  options.width = 1920;
  options.height = 1080;
  std::string error;
  if (!InitAnimation(options, &error) || !InitRender(options, &error)) return false;
  if (mode != RenderMode::None && !Render::drawsPixels()) return false;
  PreferenceStore::Main().SetInt("shadowQuality", 2);
  World& w = World::Get();
  SceneObject* cam = w.CreateObject("Camera");
  cam->transform().SetPosition({0, 6, -14});
  cam->transform().SetEulerAngles({22, 0, 0});
  cam->AddComponent<Camera>();
  Light* sun = w.CreateObject("Sun")->AddComponent<Light>();
  sun->transform().SetEulerAngles({50, -30, 0});
  SceneObject* floor = w.CreateObject("Floor");
  floor->transform().SetLocalScale({4, 1, 4});
  floor->AddComponent<MeshRenderer>()->mesh = PrimitiveShape::Plane;
  const char* states[] = {"run", "idle", "cover", "firing rifle"};
  for (int i = 0; i < kCharacters; ++i) {
    SceneObject* c = w.CreateObject("Character " + std::to_string(i));
    c->transform().SetPosition({static_cast<float>(i % 8) * 2.0f - 7.0f, 0, static_cast<float>(i / 8) * 2.5f});
    c->transform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    Animator* a = c->AddComponent<Animator>();
    if (variant == kSkinned) a->model = "models/enemy.gltf";
    a->SetController("anim/cover_enemy.json");
    a->OnCreate();  // fields were set after AddComponent: build the bones now, as content loading would
    a->Play(states[i % 4]);
    if (variant == kSkinned) {
      c->AddComponent<SkinnedMeshRenderer>()->model = "models/enemy.gltf";
    } else {
      // The stand-ins: hung from the bones, so they move with the same animation.
      struct Part {
        HumanBone bone;
        PrimitiveShape shape;
        Vec3 position, scale;
        Color colour;
      } parts[] = {{HumanBone::Chest, PrimitiveShape::Capsule, {0, 0, 0}, {0.5f, 0.45f, 0.36f}, {0.25f, 0.3f, 0.5f, 1}},
                   {HumanBone::Head, PrimitiveShape::Sphere, {0, 0.1f, 0}, {0.26f, 0.26f, 0.26f}, {0.7f, 0.55f, 0.42f, 1}},
                   {HumanBone::RightHand, PrimitiveShape::Box, {0, -0.2f, 0}, {0.08f, 0.7f, 0.08f}, {0.1f, 0.1f, 0.1f, 1}}};
      for (const Part& p : parts) {
        SceneObject* o = w.CreateObject("Part", &a->GetBoneTransform(p.bone)->owner());
        o->transform().SetLocalPosition(p.position);
        o->transform().SetLocalScale(p.scale);
        auto* m = o->AddComponent<MeshRenderer>();
        m->mesh = p.shape;
        m->color = p.colour;
      }
    }
  }
  for (int i = 0; i < 3; ++i) w.Step(1.0f / 60.0f);  // start everything, upload buffers
  return true;
}

void BM_CharacterFrame(benchmark::State& state) {
  const auto variant = static_cast<Variant>(state.range(0));
  const RenderMode mode = state.range(1) ? RenderMode::Offscreen : RenderMode::None;
  if (!Build(variant, mode)) {
    state.SkipWithError("no renderer of this kind on this machine");
    World::Reset();
    return;
  }
  for (auto _ : state) World::Get().Step(1.0f / 60.0f);
  const FrameData& f = RenderService::Current()->frame();
  state.counters["draw_calls"] = static_cast<double>(f.drawCalls());
  state.counters["joints"] = static_cast<double>(f.joints.size());
  state.counters["shadows"] = f.shadowQuality;
  state.SetLabel(std::string(variant == kSkinned ? "skinned" : "stand-ins") + (state.range(1) ? ", gl-offscreen" : ", null"));
  World::Reset();
}
BENCHMARK(BM_CharacterFrame)
    ->ArgsProduct({{kSkinned, kStandIns}, {0, 1}})
    ->ArgNames({"variant", "gl"})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_CharacterFrame)
    ->Name("BM_CharacterFrameMainThread")
    ->ArgsProduct({{kSkinned, kStandIns}, {0, 1}})
    ->ArgNames({"variant", "gl"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace peek

BENCHMARK_MAIN();
