// A "Sablo 1" fight frame drawn in software (Mesa through SDL's offscreen driver and EGL, no GPU) at 1280x720,
// with the "Low" graphics preset and with "High", in the same run. The bot fights through input the whole
// time; from his first shot on, blocks of frames alternate between the two presets, so both see the same fight and the same machine
// load. A frame is the game's whole step, drawing included, up to the end of the rasteriser's work. Mesa
// rasterises on threads of its own, so each frame is reported as wall time and as the CPU time of all the
// process's threads; the part of the work that runs on the game's thread does not shrink with more threads,
// so the wall-time ratio falls as LP_NUM_THREADS grows. Target: Low at least 4x cheaper than High.
//
//   ./build/release/bench/fight_render_bench      (LP_NUM_THREADS=1: the software renderer on one core)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/host/Autoplay.h"
#include "app/host/HeadlessHost.h"
#include "combat/InteractiveWeapon.h"
#include "flow/GamePlayManager.h"
#include "flow/GraphicsChoice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/render/RenderService.h"

namespace {
using namespace peek;

constexpr float kFrame = 1.0f / 30.0f;  // the bot's and the game's step, as a slow device runs it
constexpr int kBlockFrames = 8;         // frames per preset before switching to the other
constexpr int kSettleFrames = 2;        // frames after a switch that are not counted (targets are remade)

bool Start() {
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  Log::SetConsoleEcho(false);
  HostOptions o;
  o.prefsPath = ":memory:";
  o.width = 1280;
  o.height = 720;
  o.screenshot = "unused.png";  // asks the headless start for the offscreen GL renderer; nothing is written
  std::string error;
  ok = StartGame(o, false, &error) && Render::drawsPixels() && World::Get().LoadSceneNow("Sablo 1");
  return ok;
}

// Rounds in the player's guns: they fall when he shoots.
long RoundsInGuns() {
  long rounds = 0;
  World::Get().ForEachComponent<InteractiveWeapon>([&rounds](InteractiveWeapon& g) { rounds += g.mag; });
  return rounds;
}

// CPU time of the whole process (the rasteriser's threads included), or of the game's thread alone.
double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct PresetFrames {
  std::vector<double> ms;
  double cpuSeconds = 0.0, gameThreadSeconds = 0.0;  ///< over the frames in ms
  DrawnFrame drawn;
  double PerFrameMs(double seconds) const {
    return ms.empty() ? 0.0 : seconds * 1000.0 / static_cast<double>(ms.size());
  }
  double Mean() const {
    double sum = 0.0;
    for (double m : ms) sum += m;
    return ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
  }
  double Median() {
    if (ms.empty()) return 0.0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
};

void BM_SoftwareFightFrameLowAgainstHigh(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("no offscreen GL renderer, or the level did not load");
    return;
  }
  World& w = World::Get();
  RenderService& render = *RenderService::Current();
  AutoplayBot bot;
  auto step = [&] {
    bot.Tick(kFrame);
    w.Step(kFrame);
  };
  // To the first fight, drawn at Low to get there sooner: past the countdown and the objective, then the run
  // to the first cover point, up to the bot's first shot.
  GraphicsChoice::Store(GraphicsChoice::PresetSettings(GraphicsChoice::Preset::Low));
  for (int i = 0; i < 100; ++i) step();
  if (GamePlayManager::instance) GamePlayManager::instance->OkObjectiveBtn();
  // (The player's gun shows up with the level, so its full magazine is the most it has held so far.)
  long full = 0;
  for (int i = 0; i < 900 && RoundsInGuns() >= full; ++i) {
    full = std::max(full, RoundsInGuns());
    step();
  }
  if (full == 0 || RoundsInGuns() >= full) {
    state.SkipWithError("the bot did not reach a fight");
    return;
  }

  PresetFrames low, high;
  for (auto _ : state) {
    double blockSeconds = 0.0;
    for (PresetFrames* p : {&low, &high}) {
      GraphicsChoice::Store(GraphicsChoice::PresetSettings(p == &low ? GraphicsChoice::Preset::Low
                                                                     : GraphicsChoice::Preset::High));
      for (int f = 0; f < kBlockFrames; ++f) {
        const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto t0 = std::chrono::steady_clock::now();
        step();
        render.backend().Finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
        if (f < kSettleFrames) continue;
        p->ms.push_back(seconds * 1000.0);
        p->cpuSeconds += cpu;
        p->gameThreadSeconds += thread;
        blockSeconds += seconds;
      }
      p->drawn = render.backend().lastDrawn();
    }
    state.SetIterationTime(blockSeconds);
  }
  const double lowMean = low.Mean(), highMean = high.Mean();
  state.counters["low_mean_ms"] = lowMean;
  state.counters["high_mean_ms"] = highMean;
  state.counters["low_median_ms"] = low.Median();
  state.counters["high_median_ms"] = high.Median();
  state.counters["high_over_low"] = lowMean > 0.0 ? highMean / lowMean : 0.0;
  // The work itself, whatever share of it ran in parallel: CPU time of all threads per frame.
  const double lowCpu = low.PerFrameMs(low.cpuSeconds), highCpu = high.PerFrameMs(high.cpuSeconds);
  state.counters["low_cpu_ms"] = lowCpu;
  state.counters["high_cpu_ms"] = highCpu;
  state.counters["high_over_low_cpu"] = lowCpu > 0.0 ? highCpu / lowCpu : 0.0;
  // Of which on the game's thread (the game, and the driver's work before it hands triangles to the rasteriser).
  state.counters["low_game_thread_ms"] = low.PerFrameMs(low.gameThreadSeconds);
  state.counters["high_game_thread_ms"] = high.PerFrameMs(high.gameThreadSeconds);
  state.counters["low_scene_px"] = static_cast<double>(low.drawn.sceneWidth) * low.drawn.sceneHeight;
  state.counters["high_scene_px"] = static_cast<double>(high.drawn.sceneWidth) * high.drawn.sceneHeight;
  state.counters["high_post_passes"] = high.drawn.postPasses;
  state.counters["low_post_passes"] = low.drawn.postPasses;
  state.counters["draw_calls"] = static_cast<double>(render.frame().drawCalls());
  state.counters["mesh_instances"] =
      static_cast<double>(render.frame().passCount > 0 ? render.frame().passes[0].instanceCount() : 0);
  state.counters["skinned_draws"] =
      static_cast<double>(render.frame().passCount > 0 ? render.frame().passes[0].skinned.size() : 0);
  // FIGHT_SHOTS=folder keeps a picture of the last frame at each preset, to see what was measured.
  if (const char* folder = std::getenv("FIGHT_SHOTS")) {
    for (const auto preset : {GraphicsChoice::Preset::Low, GraphicsChoice::Preset::High}) {
      GraphicsChoice::Store(GraphicsChoice::PresetSettings(preset));
      w.Step(kFrame);
      std::string error;
      if (!Render::Screenshot(std::string(folder) + "/fight_" + GraphicsChoice::PresetName(preset) + ".png", &error))
        state.SkipWithError(error.c_str());
    }
  }
}
BENCHMARK(BM_SoftwareFightFrameLowAgainstHigh)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
