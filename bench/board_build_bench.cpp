// Reading the full-brick map (3136 quarters) and building its board through the pool:
// cold (the first battle, every block a new copy) and warm (the next battle, every block
// an idle copy the last one handed back). Target: under 2 ms warm.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "art/art_names.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/storage/app_storage.h"
#include "game/battle/manager_controller.h"
#include "game/board/block.h"
#include "game/board/object_pool.h"
#include "game/board/sorting_order.h"
#include "game/board/title_map.h"

namespace tb {
namespace {

// Assets with the full-brick map as level 1, and a memory-only store.
class BenchStorage {
 public:
  BenchStorage() {
    _dir = std::filesystem::temp_directory_path() / "tb_board_bench";
    std::filesystem::create_directories(_dir / "assets/Maps");
    std::filesystem::create_directories(_dir / "data");
    TitleMap map(kMapSize, kMapSize,
                 {Layer(kLayerTerrain, std::vector<int32_t>(kMapTiles, 9)),
                  Layer(kLayerTree, std::vector<int32_t>(kMapTiles, 0)),
                  Layer(kLayerRockProtect, std::vector<int32_t>(kMapTiles, 0))});
    std::ofstream(_dir / "assets/Maps/Map1.json") << WriteTitleMap(map);
    // Level 2: stone squares everywhere, so a block reused from it stands elsewhere with
    // another box.
    map.layers[0].data.assign(kMapTiles, 11);
    std::ofstream(_dir / "assets/Maps/Map2.json") << WriteTitleMap(map);
    _storage = std::make_unique<AppStorage>(_dir / "data", _dir / "assets", nullptr);
    AppStorage::SetCurrent(_storage.get());
  }
  ~BenchStorage() {
    AppStorage::SetCurrent(nullptr);
    _storage.reset();
    std::filesystem::remove_all(_dir);
  }

 private:
  std::filesystem::path _dir;
  std::unique_ptr<AppStorage> _storage;
};

// One battle's board: the controller, its container and the block template of the scene.
struct Board {
  Board() {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>();
    block = &engine->CreateTemplate("Block");
    block->AddComponent<Block>();
    block->AddComponent<SpriteRenderer>("", SortingOrder::kBlocks).SetStatic(true);
    block->AddComponent<BoxCollider>().SetTrigger(true);
    ObjectPool::CreatePool(block, 0);
    GameObject& o = engine->CreateObject("ManagerController");
    controller = &o.AddComponent<ManagerController>();
    controller->SetEnabled(false);
    controller->BlockTemplate = block;
    controller->GameMap = &engine->CreateObject("GameMap");
    for (int i = 0; i < art::kBlockPictureCount; ++i)
      controller->ImgsBlock.push_back(art::BlockPictureName(i));
  }
  std::unique_ptr<Engine> engine;
  GameObject* block = nullptr;
  ManagerController* controller = nullptr;
};

void BM_BuildFullBrickBoardCold(benchmark::State& state) {
  BenchStorage storage;
  for (auto _ : state) {
    state.PauseTiming();
    auto board = std::make_unique<Board>();
    state.ResumeTiming();
    board->controller->CreateMap(1);
    state.PauseTiming();
    if (ObjectPool::CountSpawned(board->block) != kMapTiles) state.SkipWithError("board not built");
    board.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildFullBrickBoardCold)->Unit(benchmark::kMillisecond);

void BM_BuildFullBrickBoardWarm(benchmark::State& state) {
  BenchStorage storage;
  Board board;
  board.controller->CreateMap(1);
  board.controller->RecyleAll();
  for (auto _ : state) {
    board.controller->CreateMap(1);
    state.PauseTiming();
    if (ObjectPool::CountSpawned(board.block) != kMapTiles) state.SkipWithError("board not built");
    board.controller->RecyleAll();
    if (ObjectPool::CountPooled(board.block) != kMapTiles) state.SkipWithError("copies lost");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildFullBrickBoardWarm)->Unit(benchmark::kMillisecond);

// The same after a battle on another board: every reused block moves and changes its box.
void BM_BuildFullBrickBoardWarmAfterAnotherBoard(benchmark::State& state) {
  BenchStorage storage;
  Board board;
  board.controller->CreateMap(1);
  board.controller->RecyleAll();
  for (auto _ : state) {
    state.PauseTiming();
    board.controller->CreateMap(2);
    board.controller->RecyleAll();
    state.ResumeTiming();
    board.controller->CreateMap(1);
    state.PauseTiming();
    if (ObjectPool::CountSpawned(board.block) != kMapTiles) state.SkipWithError("board not built");
    board.controller->RecyleAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildFullBrickBoardWarmAfterAnotherBoard)->Unit(benchmark::kMillisecond);

// Handing the full board back, as leaving the battle does.
void BM_RecycleFullBrickBoard(benchmark::State& state) {
  BenchStorage storage;
  Board board;
  for (auto _ : state) {
    state.PauseTiming();
    board.controller->CreateMap(1);
    state.ResumeTiming();
    board.controller->RecyleAll();
  }
}
BENCHMARK(BM_RecycleFullBrickBoard)->Unit(benchmark::kMillisecond);

// The start-up copies the battle scene makes when the pool is first created.
void BM_StartupBlockPool(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto board = std::make_unique<Board>();
    GameObject& other = board->engine->CreateTemplate("Block2");
    other.AddComponent<Block>();
    other.AddComponent<SpriteRenderer>("", SortingOrder::kBlocks).SetStatic(true);
    other.AddComponent<BoxCollider>().SetTrigger(true);
    state.ResumeTiming();
    ObjectPool::CreatePool(&other, 1200);
    state.PauseTiming();
    board.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupBlockPool)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
