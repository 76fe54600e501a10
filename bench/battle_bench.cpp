// A busy battle, headless: the board of level 5, enemy tanks roaming and firing (four at a
// time while the wave lasts), and the player's tank driving a fixed loop and firing on
// auto-repeat. One iteration is one simulated frame (no drawing). Targets: a mean under
// 50 µs and a 99th percentile (the "p99_us" counter) under 200 µs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/preference_store.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"
#include "scenes/scene_list.h"

namespace tb {
namespace {

class BusyBattle {
 public:
  BusyBattle()
      : _storage(std::filesystem::path(), std::filesystem::path(TB_SOURCE_DIR) / "assets",
                 std::make_unique<PreferenceStore>()) {
    Log::SetEcho(false);
    AppStorage::SetCurrent(&_storage);
    Random::Game().Seed(5);
    Restart();
  }
  ~BusyBattle() { AppStorage::SetCurrent(nullptr); }

  // A fresh battle, run until the curtain is open and four enemies are on the board.
  void Restart() {
    StartOptions options;
    options.level = 5;
    options.headless = true;
    StartRun(options);
    _engine.Frame();
    for (int i = 0; i < 60 * 20 && !Busy(); ++i) _engine.Frame();
    ManagerController* c = ManagerController::Instance.Get();
    // The battle must go on however the bullets fly: a shielded tank, and a castle that
    // stops bullets like stone.
    c->Player1->EnableProtect(1000000);
    for (GameObject& o : c->GameMap->Children()) {
      if (o.CompareTag("Castle")) o.SetTag("Stone");
    }
    _frame = 0;
  }

  bool Busy() const {
    ManagerController* c = ManagerController::Instance.Get();
    EnemyManager* m = EnemyManager::Instance.Get();
    return c && m && c->GameState == ManagerController::kRunning && m->Enemys.size() == 4;
  }
  bool Over() const {
    ManagerController* c = ManagerController::Instance.Get();
    return !c || c->GameState != ManagerController::kRunning;
  }

  // The scripted player: a loop of two-second legs, firing while it drives.
  void Frame() {
    Player* p = ManagerController::Instance->Player1.Get();
    constexpr MoveDirection kLegs[] = {MoveDirection::Up, MoveDirection::Right, MoveDirection::Down,
                                       MoveDirection::Left};
    if (p && p->Owner().ActiveInHierarchy()) {
      p->Move(kLegs[(_frame / 120) % 4]);
      if (_frame % 120 == 0) p->Fire();
      p->Hold();
    }
    ++_frame;
    _engine.Frame();
  }

  int Bullets() const {
    return ObjectPool::CountSpawned(ManagerController::Instance->BulletTemplate.Get());
  }
  int Enemies() const { return static_cast<int>(EnemyManager::Instance->Enemys.size()); }

 private:
  Engine _engine;
  AppStorage _storage;
  int64_t _frame = 0;
};

void BM_BusyBattleFrame(benchmark::State& state) {
  BusyBattle battle;
  double enemies = 0, bullets = 0;
  int64_t frames = 0, samples = 0;
  std::vector<double> micros;
  micros.reserve(1 << 20);
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    battle.Frame();
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
            .count());
    // Counting the pool's copies costs as much as a third of a frame: sample it.
    if (frames++ % 30 == 0) {
      enemies += battle.Enemies();
      bullets += battle.Bullets();
      ++samples;
    }
    if (battle.Over()) {
      state.PauseTiming();
      battle.Restart();
      state.ResumeTiming();
    }
  }
  state.counters["enemies"] = enemies / static_cast<double>(samples);
  state.counters["bullets"] = bullets / static_cast<double>(samples);
  // The slowest frames matter as much as the mean: a spawn, a blast, a board change.
  if (!micros.empty()) {
    const size_t k = micros.size() * 99 / 100;
    std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(k), micros.end());
    state.counters["p99_us"] = micros[k];
  }
}
BENCHMARK(BM_BusyBattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
