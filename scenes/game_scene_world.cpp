// The world half of the battle scene: the board container and its floor, the templates
// the board spawns, the castle, the border, the gift and the camera.

#include <string>

#include "art/art_library.h"
#include "art/art_names.h"
#include "engine/frame/engine.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/animator.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/sprite_renderer.h"
#include "game/battle/manager_controller.h"
#include "game/board/block.h"
#include "game/board/init_tank.h"
#include "game/board/object_pool.h"
#include "game/board/sorting_order.h"
#include "game/combat/castle.h"
#include "game/combat/gift.h"
#include "scenes/game_scene_layout.h"
#include "scenes/game_scene_world.h"
#include "scenes/prefab.h"

namespace tb {
namespace {

// Each collider built for the battle world here is a trigger, sized in world units and centred on
// its object unless an offset is given.
void AddBox(GameObject& o, Vector2 size, Vector2 offset = {}) {
  BoxCollider& box = o.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetOffset(offset);
  box.SetTrigger(true);
}

// Board pieces that stay put are drawn into cached layers.
SpriteRenderer& AddStaticSprite(GameObject& o, std::string_view picture, int order) {
  SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>(picture, order);
  sprite.SetStatic(true);
  return sprite;
}

// One block covers one tile: 6.72 units of board over 56 tiles is 0.12. The template's sprite has
// no picture of its own.
GameObject& BuildBlockTemplate() {
  return Prefab("Block", [](GameObject& t) {
    t.AddComponent<Block>();
    AddStaticSprite(t, "", SortingOrder::kBlocks);
    AddBox(t, {0.12f, 0.12f});
  });
}

GameObject& BuildInitTankTemplate() {
  return Prefab("InitTank", [](GameObject& t) {
    // Starts on frame 0 of the same flash the Animator holds, and is not marked static because its
    // picture changes.
    t.AddComponent<SpriteRenderer>(art::FrameName(art::kSpawnFlash, 0), SortingOrder::kTanks);
    Animator& animator = t.AddComponent<Animator>();
    animator.AddState(FindAnimation(art::kSpawnFlash));
    t.AddComponent<InitTank>();
  });
}

// The floor under the board, one picture per square.
void BuildGround(GameObject& gameMap) {
  GameObject& ground = Engine::Current().CreateObject("Ground", &gameMap);
  // Two tiles wide, so 28 squares span 6.72, the whole board. Row 0 is the top: the first square
  // is centred at (-3.24, 3.24) and the last at (3.24, -3.24).
  const float square = 0.24f;
  for (int r = 0; r < 28; ++r) {
    for (int c = 0; c < 28; ++c) {
      GameObject& o = Engine::Current().CreateObject("Floor", &ground);
      o.SetPosition(Vector3(-battle_layout::kBoardHalf + square * (c + 0.5f),
                            battle_layout::kBoardHalf - square * (r + 0.5f), 0));
      AddStaticSprite(o, art::kGround, battle_layout::kGroundOrder);
    }
  }
}

// The box matches the four by four tiles the castle stands on: y runs from -3.36, the board's
// bottom edge, up to -2.88.
void BuildCastle(GameObject& gameMap) {
  GameObject& o = Engine::Current().CreateObject("Castle", &gameMap);
  o.SetTag("Castle");
  o.SetPosition(Vector3(battle_layout::kCastleCenter.x, battle_layout::kCastleCenter.y, 0));
  Castle& castle = o.AddComponent<Castle>();
  AddStaticSprite(o, art::kCastle, SortingOrder::kBlocks);
  castle.ImgDie = std::string(art::kCastleDestroyed);
  AddBox(o, battle_layout::kCastleSize);
}

void BuildBorders(GameObject& gameMap) {
  for (const battle_layout::Wall& wall : battle_layout::kBorders) {
    GameObject& o = Engine::Current().CreateObject(wall.name, &gameMap);
    o.SetTag("Border");
    o.SetPosition(Vector3(wall.center.x, wall.center.y, 0));
    // One collider serves the whole wall; the tiles added below are pictures only.
    AddBox(o, wall.size);
    // The wall's look: one border picture per tile.
    const int across = static_cast<int>(wall.size.x / 0.12f + 0.5f);
    // Adding 0.5 before the cast rounds to the nearest count, as a quotient just under 2 would
    // otherwise be cut to 1 and lose a row of tiles. A wall is 7.2 / 0.12 = 60 tiles long and 2
    // thick.
    const int down = static_cast<int>(wall.size.y / 0.12f + 0.5f);
    for (int i = 0; i < across; ++i) {
      for (int j = 0; j < down; ++j) {
        GameObject& tile = Engine::Current().CreateObject("Tile", &o);
        // The wall's centre is added in, so this is a position on the board and not an offset from
        // the parent wall.
        tile.SetPosition(Vector3(wall.center.x - wall.size.x / 2 + 0.12f * (i + 0.5f),
                                 wall.center.y - wall.size.y / 2 + 0.12f * (j + 0.5f), 0));
        AddStaticSprite(tile, art::kBorder, SortingOrder::kBlocks);
      }
    }
  }
}

GameObject& BuildGift(GameObject& gameMap) {
  GameObject& o = Engine::Current().CreateObject("Gift", &gameMap);
  o.SetTag("Gift");
  o.AddComponent<SpriteRenderer>(art::GiftPictureName(0), SortingOrder::kTanks);
  o.AddComponent<Gift>();
  AddBox(o, {0.24f, 0.24f});
  o.SetActive(false);
  return o;
}

}  // namespace

GameObject& BuildBattleWorld(ManagerController& c) {
  Engine& engine = Engine::Current();
  GameObject& gameMap = engine.CreateObject("GameMap");
  c.GameMap = &gameMap;
  BuildGround(gameMap);
  GameObject& block = BuildBlockTemplate();
  c.BlockTemplate = &block;
  // The template must be finished before this call, because the pool copies it. A completely
  // filled board would take 56 * 56 = 3136 blocks, so 1200 is a head start and not a limit.
  ObjectPool::CreatePool(&block, battle_layout::kBlockPoolSize);
  GameObject& initTank = BuildInitTankTemplate();
  c.InitTankTemplate = &initTank;
  ObjectPool::CreatePool(&initTank, 4);
  BuildCastle(gameMap);
  BuildBorders(gameMap);
  c.GiftObject = &BuildGift(gameMap);
  return gameMap;
}

Camera& BuildBattleCamera() {
  GameObject& eye = Engine::Current().CreateObject("Main Camera");
  Camera& camera = eye.AddComponent<Camera>();
  // A half-height of 4.8 shows 9.6 units, leaving 1.2 above and below the walls, whose outer edges
  // are at 3.6.
  camera.SetOrthographicSize(battle_layout::kCameraHalfHeight);
  camera.SetBackground(battle_layout::kBackground);
  return camera;
}

void ReserveBattleLayers() {
  Renderer* renderer = Renderer::Current();
  if (!renderer) return;
  // The floor layer is 6.72 units square. Blocks share theirs with the border, so it is 7.2 to
  // take in the walls on both sides.
  const float floor = 2 * battle_layout::kBoardHalf;
  const float blocks = battle_layout::kWallLength;
  renderer->ReserveLayerTargets({{floor, floor}, {blocks, blocks}});
}

}  // namespace tb
