// The cost of the preference store's end-of-frame flush: nothing to write (nearly every
// frame), one changed key (a frame that wrote something; durable, so it waits for the
// disk), and an in-memory read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/preference_store.h"

namespace {

std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tb-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void BM_FlushWithNothingToWrite(benchmark::State& state) {
  auto dir = MakeTempFolder();
  {
    tb::PreferenceStore store(dir / "prefs.sqlite");
    for (int i = 1; i <= 100; ++i) store.SetInt("UnlockLevel" + std::to_string(i), 1);
    store.Flush();
    for (auto _ : state) {
      store.SetInt("UnlockLevel1", 1);  // unchanged: queues nothing
      benchmark::DoNotOptimize(store.Flush());
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushWithNothingToWrite);

void BM_FlushOneChangedKey(benchmark::State& state) {
  auto dir = MakeTempFolder();
  {
    tb::PreferenceStore store(dir / "prefs.sqlite");
    for (int i = 1; i <= 100; ++i) store.SetInt("UnlockLevel" + std::to_string(i), 1);
    store.Flush();
    int score = 0;
    for (auto _ : state) {
      store.SetInt("HighScore", ++score);
      benchmark::DoNotOptimize(store.Flush());
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushOneChangedKey)->Unit(benchmark::kMicrosecond);

void BM_ReadInt(benchmark::State& state) {
  tb::PreferenceStore store;
  for (int i = 1; i <= 100; ++i) store.SetInt("UnlockLevel" + std::to_string(i), 1);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("UnlockLevel57"));
}
BENCHMARK(BM_ReadInt);

}  // namespace

BENCHMARK_MAIN();
