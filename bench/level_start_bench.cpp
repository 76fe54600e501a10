// From a level button on the menu to the first drawn frame of its battle, in one process:
// the level pages are up, level 1's button is pressed, and frames run, each one drawn by
// the software renderer at 1280 × 720, until the battle scene has drawn its first frame.
// That takes in the background load, the scene build (board, pools, canvas) and the first
// battle frame. Target: under 20 ms.
//
// "Warm" presses the button again and again in one process, as a player does after a
// battle; "first" is the first battle of a fresh process, with nothing pooled or cached.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "art/art_library.h"
#include "art/art_scale.h"
#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_draw.h"
#include "game/battle/manager_controller.h"
#include "game/menus/item_level.h"
#include "game/menus/scene_load_once.h"
#include "scenes/scene_list.h"

namespace tb {
namespace {

class MenuToBattle {
 public:
  MenuToBattle()
      : _storage(std::filesystem::path(), std::filesystem::path(TB_SOURCE_DIR) / "assets",
                 std::make_unique<PreferenceStore>()),
        _renderer(CreateSoftwareBackend({1280, 720})) {
    UseArtView(_renderer);
    Log::SetEcho(false);
    AppStorage::SetCurrent(&_storage);
    Random::Game().Seed(1);
    Screen::SetSize(1280, 720);
    _renderer.SetPictures(AllPictures());
    _scene = std::make_unique<SceneRenderer>(_engine, _renderer);
    AttachUiToRenderer(_renderer);
    StartRun({});
    Frame();
  }
  ~MenuToBattle() {
    _scene.reset();
    AppStorage::SetCurrent(nullptr);
  }

  // The level pages, settled and on screen (the frame that builds a scene is not drawn),
  // with no load pending.
  void ToLevelPages() {
    _engine.LoadScene("State");
    for (int i = 0; i < 600 && (!LevelButton() || SceneLoadOnce::Busy()); ++i) Frame();
    Frame();
  }

  // Presses the button and runs frames up to and including the battle's first one.
  // Returns false if the battle never came.
  bool PressAndReachBattle() {
    ItemLevel* item = LevelButton();
    if (!item) return false;
    item->LevelClick();
    for (int i = 0; i < 60; ++i) {
      const bool battleWasUp = ManagerController::Instance.Get() != nullptr;
      Frame();
      if (battleWasUp) return true;
    }
    return false;
  }

 private:
  // The first level item in tree order is level 1's.
  ItemLevel* LevelButton() const {
    ItemLevel* item = _engine.FindObjectOfType<ItemLevel>();
    return item && item->Level == 1 ? item : nullptr;
  }
  // One frame; the scene renderer draws it at the end, as in the game.
  void Frame() { _engine.Frame(); }

  Engine _engine;
  AppStorage _storage;
  Renderer _renderer;
  std::unique_ptr<SceneRenderer> _scene;
};

void BM_LevelButtonToFirstBattleFrameWarm(benchmark::State& state) {
  MenuToBattle run;
  for (auto _ : state) {
    state.PauseTiming();
    run.ToLevelPages();
    state.ResumeTiming();
    if (!run.PressAndReachBattle()) state.SkipWithError("the battle never started");
  }
}
BENCHMARK(BM_LevelButtonToFirstBattleFrameWarm)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_LevelButtonToFirstBattleFrameFirst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<MenuToBattle>();
    run->ToLevelPages();
    state.ResumeTiming();
    if (!run->PressAndReachBattle()) state.SkipWithError("the battle never started");
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelButtonToFirstBattleFrameFirst)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
