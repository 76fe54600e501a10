// The board operations of the battle controller: reading a map, building the block grid
// through the pool, placing the player and the gift, and handing the board back.

#include <algorithm>

#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/random/random.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"
#include "game/battle/manager_controller.h"
#include "game/board/map_load.h"
#include "game/board/object_pool.h"
#include "game/board/sorting_order.h"
#include "game/board/tile_code.h"
#include "game/combat/gift.h"
#include "game/combat/player.h"
#include "game/run/run_control.h"
#include "game/run/sound_controller.h"

namespace tb {
namespace {

constexpr const char* kPlayerMapFile = "MapCreate.json";

// A reused block usually comes back with the box it needs; only changes reach physics.
void SetBox(GameObject& o, bool enabled, Vector2 size, Vector2 offset) {
  BoxCollider* box = o.GetComponent<BoxCollider>();
  if (!box) return;
  if (enabled) {
    if (!(box->Size() == size)) box->SetSize(size);
    if (!(box->Offset() == offset)) box->SetOffset(offset);
  }
  if (box->IsEnabled() != enabled) box->SetEnabled(enabled);
}

void SetOrder(Block& block, int order) {
  if (SpriteRenderer* sprite = block.Sprite()) sprite->SetSortingOrder(order);
}

// Codes that would read past the picture list build nothing; one line per layer says so.
class MissingPictures {
 public:
  MissingPictures(const char* layer, size_t pictures) : _layer(layer), _pictures(pictures) {}
  ~MissingPictures() {
    if (_count == 0) return;
    Log::Error(std::string(_layer) + " layer: " + std::to_string(_count) +
               " square(s) with a code that has no picture (first " + std::to_string(_code) +
               " at [" + std::to_string(_row) + "," + std::to_string(_col) +
               "]); nothing built there");
  }
  bool Check(int code, int row, int col) {
    if (static_cast<size_t>(code) <= _pictures) return true;
    if (_count++ == 0) {
      _code = code;
      _row = row;
      _col = col;
    }
    return false;
  }

 private:
  const char* _layer;
  size_t _pictures;
  int _count = 0;
  int _code = 0;
  int _row = 0;
  int _col = 0;
};

int CodeAt(const std::vector<int>& data, int row, int col, int width) {
  const size_t index = static_cast<size_t>(col) + static_cast<size_t>(row) * width;
  return index < data.size() ? data[index] : 0;
}

}  // namespace

void ManagerController::NoteBlockChanged(const Block& block) {
  _boardChanges.emplace_back(block.Row, block.Coll);
}

Block* ManagerController::BlockAt(int row, int col) const {
  if (row < 0 || col < 0 || row >= BlocksRows || col >= BlocksCols) return nullptr;
  return Blocks[static_cast<size_t>(row) * BlocksCols + col].Get();
}

Vector2 ManagerController::TilePosition(int row, int col) const {
  return Vector2(col * BlockSize, -row * BlockSize) - Margin;
}

// ---- map build ----

void ManagerController::CreateMap(int map) {
  const std::string source = "Maps/Map" + std::to_string(map);
  std::optional<std::string> text;
  if (AppStorage* storage = AppStorage::CurrentOrNull()) text = storage->Assets().LoadText(source);
  const MapLoad load = LoadBoardMap(text, source);
  if (!load) RunControl::NoteUnplayableLevel(map);
  BuildBoard(load);
}

void ManagerController::LoadMapPlayer(const TitleMap& map) {
  // Through the same gate as a file, so a record of another size is refused alike.
  BuildBoard(LoadBoardMap(WriteTitleMap(map), kPlayerMapFile));
}

void ManagerController::LoadMapPlayer() {
  std::optional<std::string> text;
  std::string source = kPlayerMapFile;
  if (AppStorage* storage = AppStorage::CurrentOrNull()) {
    if (!storage->DataFolder().empty()) text = ReadWholeFile(storage->DataFile(kPlayerMapFile));
  }
  BuildBoard(LoadBoardMap(text, source));
}

void ManagerController::BuildBoard(const MapLoad& load) {
  if (!load) {
    RefuseBoard(load.error);
    return;
  }
  const TitleMap& map = *load.map;
  NumRow = map.height;
  NumCol = map.width;
  Log::Info("board: width " + std::to_string(map.width));
  Log::Info("board: height " + std::to_string(map.height));
  for (const Layer& layer : map.layers) {
    if (layer.name == kLayerTerrain) {
      CreateBrick(layer.data);
    } else if (layer.name == kLayerTree) {
      CreateTree(layer.data);
    } else if (layer.name == kLayerRockProtect) {
      CreateStone(layer.data);
    }
  }
  SetPlayerPos();
  _boardBuilt = true;
}

Block* ManagerController::SpawnBlock(int row, int col, int code, const char* tag) {
  // Spawned straight into its place under GameMap: the same end state as spawning at the
  // origin, moving it and then reparenting it with its world position kept, but a reused
  // block's collider then reaches the physics world once, at its tile.
  GameObject* map = GameMap.Get();
  const Vector2 at = TilePosition(row, col);
  const Vector3 local =
      map ? map->InverseTransformPoint(Vector3(at.x, at.y, 0)) : Vector3(at.x, at.y, 0);
  GameObject* o = ObjectPool::Spawn(BlockTemplate.Get(), map, local);
  if (!o) return nullptr;
  Block* block = o->GetComponent<Block>();
  if (!block) {
    Log::Error("the block template has no Block");
    ObjectPool::Recycle(o);
    return nullptr;
  }
  block->Init(code, row, col, tag);
  return block;
}

void ManagerController::CreateBrick(const std::vector<int>& brick) {
  const int rows = std::min(NumRow, BlocksRows);
  const int cols = std::min(NumCol, BlocksCols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int code = CodeAt(brick, r, c, NumCol);
      const TileKind kind = TerrainKind(code);
      if (kind == TileKind::None) continue;
      // Maps made for one tank may wall in player two's start; a two-player battle clears it.
      if (TwoPlayers() && InPlayerTwoStart(r, c)) continue;
      const bool square = kind != TileKind::Brick;
      if (square && ((r & 1) || (c & 1))) continue;
      const char* tag = kind == TileKind::Brick   ? "Brick"
                        : kind == TileKind::Stone ? "Stone"
                                                  : "Water";
      Block* block = SpawnBlock(r, c, code, tag);
      if (!block) return;
      Blocks[static_cast<size_t>(r) * BlocksCols + c] = block;
      SetOrder(*block, SortingOrder::kBlocks);
      SetBox(block->Owner(), true, square ? BoxSize2 : BoxSize1, square ? BoxMargin2 : BoxMargin1);
    }
  }
}

void ManagerController::CreateTree(const std::vector<int>& tree) {
  const int rows = std::min(NumRow, BlocksRows);
  const int cols = std::min(NumCol, BlocksCols);
  MissingPictures missing("Tree", ImgsBlock.size());
  for (int r = 0; r < rows; r += 2) {
    for (int c = 0; c < cols; c += 2) {
      const int code = CodeAt(tree, r, c, NumCol);
      if (code <= 0 || !missing.Check(code, r, c)) continue;
      Block* block = SpawnBlock(r, c, code, "Tree");
      if (!block) return;
      Blocks[static_cast<size_t>(r) * BlocksCols + c] = block;
      SetOrder(*block, SortingOrder::kCover);
      SetBox(block->Owner(), false, {}, {});
    }
  }
}

void ManagerController::CreateStone(const std::vector<int>& stone) {
  RocksProtect.clear();
  const int rows = std::min(NumRow, BlocksRows);
  const int cols = std::min(NumCol, BlocksCols);
  MissingPictures missing("RockProtect", ImgsBlock.size());
  for (int r = 0; r < rows; r += 2) {
    for (int c = 0; c < cols; c += 2) {
      const int code = CodeAt(stone, r, c, NumCol);
      if (code <= 0 || !missing.Check(code, r, c)) continue;
      Block* block = SpawnBlock(r, c, code, "Stone");
      if (!block) return;
      GameObject& o = block->Owner();
      o.SetActive(false);
      SetOrder(*block, SortingOrder::kCover);
      // A reused block may come back with a tree's switched-off box; a ring stone stops
      // tanks and bullets like any stone square.
      SetBox(o, true, BoxSize2, BoxMargin2);
      RocksProtect.push_back(block);
    }
  }
}

void ManagerController::RefuseBoard(const std::string& error) {
  _boardError = error;
  Log::Error(error);
  LeaveRefusedBattle();
}

// ---- player and gift ----

void ManagerController::SetPlayerPos() {
  PlayerPos = TilePosition(51, 21) + Vector2(BlockSize * 0.5f, -BlockSize * 0.5f);
  PlayerPos2 = TilePosition(51, 33) + Vector2(BlockSize * 0.5f, -BlockSize * 0.5f);
  if (Player* player = Player1.Get())
    player->Owner().SetPosition(Vector3(PlayerPos.x, PlayerPos.y, 0));
  if (Player* player = Player2.Get())
    player->Owner().SetPosition(Vector3(PlayerPos2.x, PlayerPos2.y, 0));
}

Vector2 ManagerController::GetGiftPos() {
  Random& random = Random::Game();
  const int col = random.Range(4, 49);
  const int row = random.Range(4, 49);
  return TilePosition(row, col) + Vector2(BlockSize * 0.5f, -BlockSize * 0.5f);
}

int ManagerController::GiftTypeFor(int d) {
  if (d < 70) return 0;
  if (d < 175) return 1;
  if (d < 294) return 2;
  if (d < 343) return 3;
  if (d < 462) return 4;
  if (d < 581) return 5;
  return 6;
}

void ManagerController::CreateGift() {
  if (SoundController* sound = SoundController::Intance.Get())
    sound->PlayerSoundEffect(sound->SoundHienItem);
  GameObject* gift = GiftObject.Get();
  if (!gift) return;
  gift->SetActive(true);
  const Vector2 p = GetGiftPos();
  gift->SetPosition(Vector3(p.x, p.y, 0));
  const int d = Random::Game().Range(0, 699);
  if (Gift* g = gift->GetComponent<Gift>()) g->SetType(GiftTypeFor(d));
}

// ---- single bricks, the ring, recycling ----

void ManagerController::GetBlock(int row, int coll) {
  if (row < 0 || coll < 0 || row >= BlocksRows || coll >= BlocksCols) return;
  const int code = arr[static_cast<size_t>(Random::Game().Range(0, 3))];
  Block* block = SpawnBlock(row, coll, code, "Brick");
  if (!block) return;
  SetBox(block->Owner(), true, BoxSize1, BoxMargin1);
  Blocks[static_cast<size_t>(row) * BlocksCols + coll] = block;
}

void ManagerController::RepairStone() {
  const size_t k = std::min(RockPos.size(), RocksProtect.size());
  for (size_t i = 0; i < k; ++i) {
    if (Block* block = RocksProtect[i].Get()) block->Owner().SetActive(true);
  }
}

void ManagerController::RecyleAll() {
  // Entries are cleared as their blocks go back: a second call (the result board's total,
  // then a button) would otherwise destroy the copies the pool already holds, and a ring
  // stone's Reset would switch idle copies on inside the pool.
  for (Handle<Block>& entry : Blocks) {
    if (Block* block = entry.Get()) ObjectPool::Recycle(&block->Owner());
    entry.Reset();
  }
}

bool ManagerController::CheckExit(std::vector<Handle<BoxCollider>>& list, const BoxCollider* t) {
  bool absent = true;
  size_t walked = 0;
  for (; walked < list.size(); ++walked) {
    BoxCollider* c = list[walked].Get();
    if (c && c == t) {
      absent = false;
      break;
    }
  }
  // Destroyed entries met on the way go once the walk has ended.
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i < walked && !list[i]) continue;
    list[out++] = list[i];
  }
  list.resize(out);
  return absent;
}

}  // namespace tb
