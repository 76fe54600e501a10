#include "app/run.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/storage/app_storage.h"
#include "engine/time/time.h"

namespace tb {

namespace {

int64_t FramesToRun(const Options& options) {
  if (options.frames) return *options.frames;
  if (options.seconds) return static_cast<int64_t>(*options.seconds * 60.0 + 0.5);
  return 0;
}

}  // namespace

int Run(const Options& options) {
  AppStorage storage(StorageOptions{options.dataDir, options.assetsDir});
  AppStorage::SetCurrent(&storage);
  Engine engine;
  // The store commits what a frame wrote in one transaction at the end of that frame.
  engine.AddHook(Engine::Hook::EndOfFrame, [&storage] { storage.Prefs().Flush(); });
  Random::Game().Seed(options.seed.value_or(0));
  // The scene list: index 0 "Home", 1 "GameScene", 2 "State"; the first load opens Home.
  if (engine.SceneListSize() > 0) engine.LoadScene(0);

  int64_t frames = FramesToRun(options);
  auto started = std::chrono::steady_clock::now();
  engine.RunFrames(frames);
  auto elapsed = std::chrono::steady_clock::now() - started;
  double micros = std::chrono::duration<double, std::micro>(elapsed).count();

  nlohmann::ordered_json state;
  state["scene"] = engine.ActiveScene().Name();
  state["frames"] = Time::FrameCount();
  state["game_time"] = static_cast<double>(Time::GameTime());
  state["sim_us_per_frame"] = frames > 0 ? micros / static_cast<double>(frames) : 0.0;

  if (!options.stateOutFile.empty()) {
    std::ofstream out(options.stateOutFile, std::ios::trunc);
    out << state.dump() << "\n";
    if (!out) {
      std::fprintf(stderr, "tank-bastion: cannot write %s\n", options.stateOutFile.c_str());
      return 1;
    }
  }
  if (options.headless) {
    nlohmann::ordered_json summary;
    summary["frames"] = state["frames"];
    summary["game_time"] = state["game_time"];
    summary["sim_us_per_frame"] = state["sim_us_per_frame"];
    std::printf("summary: %s\n", summary.dump().c_str());
  }
  storage.Prefs().Flush();
  AppStorage::SetCurrent(nullptr);
  return 0;
}

}  // namespace tb
