// Preference store costs the game pays on the main thread: a flush of a few changed keys (the shop
// flushes on every purchase), a read of an existing key, and opening a store at start-up.
// This executable counts heap allocations, to show that reading a number allocates nothing.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace {
std::atomic<std::size_t> gAllocations{0};
}  // namespace

// Kept out of line: inlined into callers, GCC takes the free() below for a mismatch with new.
[[gnu::noinline]] void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "peekshot-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  bool Ok() const { return !path_.empty(); }
  std::string File(const char* name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

std::vector<std::string> Keys(int count, const char* prefix) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
  return keys;
}

// Fills a store with `count` keys of mixed types, as a player's progress would look.
void Fill(peek::PreferenceStore& store, int count) {
  const std::vector<std::string> keys = Keys(count, "Gun");
  for (int i = 0; i < count; ++i) {
    switch (i % 3) {
      case 0: store.SetInt(keys[i] + "_upgradeLevel", i); break;
      case 1: store.SetFloat(keys[i] + "bestTime", static_cast<float>(i) * 0.25f); break;
      default: store.SetString(keys[i] + "name", "Assault rifle " + keys[i]); break;
    }
  }
}

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
  return samples[rank];
}

// One flush of 10 changed keys (ints, a float, a string, as a purchase writes) on a store file that
// already holds state.range(0) keys. Time is the flush alone; p50/p99/max are per flush, in microseconds.
void BM_FlushTenChangedKeys(benchmark::State& state) {
  TempFolder folder;
  peek::PreferenceStore store;
  std::string error;
  if (!folder.Ok() || !store.Open(folder.File("prefs.db"), &error)) {
    state.SkipWithError(("cannot open: " + error).c_str());
    return;
  }
  Fill(store, static_cast<int>(state.range(0)));
  store.Flush();
  const std::vector<std::string> keys = Keys(8, "Weapon_purchased");
  std::vector<double> samples;
  samples.reserve(1 << 20);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& key : keys) store.SetInt(key, round);
    store.SetInt("CashReward", 1000 - round);
    store.SetString("SelectedGun", round % 2 ? "Rifle" : "Shotgun");
    const auto start = std::chrono::steady_clock::now();
    const bool flushed = store.Flush(&error);
    const auto end = std::chrono::steady_clock::now();
    if (!flushed) {
      state.SkipWithError(error.c_str());
      break;
    }
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1e6);
  }
  state.counters["p50_us"] = Percentile(samples, 0.50);
  state.counters["p99_us"] = Percentile(samples, 0.99);
  state.counters["max_us"] = samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
}
BENCHMARK(BM_FlushTenChangedKeys)->Arg(100)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

enum class Read { Int, Float, String, Missing };

// A read of one key from a store of 1000 keys; allocs_per_read counts heap allocations per read.
void BM_Get(benchmark::State& state, Read read) {
  peek::PreferenceStore store;
  if (!store.Open(":memory:")) {
    state.SkipWithError("cannot open");
    return;
  }
  Fill(store, 1000);
  store.SetInt("CashReward", 1000);
  store.SetFloat("aimingSpeed", 30.0f);
  store.SetString("SelectedGun", "Rifle");
  const std::size_t allocationsBefore = gAllocations.load();
  for (auto _ : state) {
    switch (read) {
      case Read::Int: benchmark::DoNotOptimize(store.GetInt("CashReward", 1000)); break;
      case Read::Float: benchmark::DoNotOptimize(store.GetFloat("aimingSpeed", 10.0f)); break;
      case Read::String: benchmark::DoNotOptimize(store.GetString("SelectedGun")); break;
      case Read::Missing: benchmark::DoNotOptimize(store.GetInt("bestTime", -1)); break;
    }
  }
  state.counters["allocs_per_read"] = benchmark::Counter(static_cast<double>(gAllocations.load() - allocationsBefore),
                                                         benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_Get, existing_int, Read::Int);
BENCHMARK_CAPTURE(BM_Get, existing_float, Read::Float);
BENCHMARK_CAPTURE(BM_Get, existing_string, Read::String);
BENCHMARK_CAPTURE(BM_Get, missing_key, Read::Missing);

// Opening (and loading into memory) a store file of state.range(0) keys, as the host does at start-up.
void BM_OpenAndLoad(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  {
    peek::PreferenceStore store;
    if (!folder.Ok() || !store.Open(path)) {
      state.SkipWithError("cannot create");
      return;
    }
    Fill(store, static_cast<int>(state.range(0)));
  }
  for (auto _ : state) {
    peek::PreferenceStore store;
    if (!store.Open(path)) {
      state.SkipWithError("cannot open");
      break;
    }
    benchmark::DoNotOptimize(store.HasKey("Gun0_upgradeLevel"));
  }
}
BENCHMARK(BM_OpenAndLoad)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
