/*
 * Builds a JSON snapshot of the battle from its live objects. The controller singleton is the
 * root: players, board and gift are reached through it, while enemies come from the separate
 * EnemyManager singleton. Without a controller the report stops after the scene and mode. The
 * ordered JSON type keeps keys in the order they are assigned here.
 */
#include "scenes/battle_state.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/frame/engine.h"
#include "game/battle/manager_controller.h"
#include "game/board/block.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/gift.h"
#include "game/combat/player.h"
#include "game/menus/ui_main.h"

namespace tb {
namespace {

// Positions are reported to 1e-4 units, so float noise never shows in a comparison.
double Rounded(float v) {
  // Scaling happens in double: 0.12f becomes about 1199.99997, rounds to 1200 and comes out as
  // 0.12.
  return std::round(static_cast<double>(v) * 10000.0) / 10000.0;
}

// Adds to the caller's counters, which must start at zero. The recursion goes below blocks and
// plain containers alike, but a marked or inactive child hides its whole subtree.
void CountBlocks(const GameObject& o, int& brick, int& stone, int& water, int& tree) {
  for (GameObject& child : o.Children()) {
    if (child.Marked() || !child.ActiveInHierarchy()) continue;
    if (child.GetComponent<Block>()) {
      if (child.CompareTag("Brick")) {
        ++brick;
      } else if (child.CompareTag("Stone")) {
        ++stone;
      } else if (child.CompareTag("Water")) {
        ++water;
      } else if (child.CompareTag("Tree")) {
        ++tree;
      }
    }
    CountBlocks(child, brick, stone, water, tree);
  }
}

}  // namespace

nlohmann::ordered_json BattleState() {
  nlohmann::ordered_json state;
  state["scene"] = Engine::Current().ActiveScene().Name();
  state["gameMode"] = UIMain::gameMode == GameMode::contruct ? "contruct" : "level";
  ManagerController* c = ManagerController::Instance.Get();
  if (!c) return state;
  state["GameState"] = c->GameState;
  state["Score"] = ManagerController::Score();
  auto describe = [](const Player& p) {
    const Vector3 at = p.Owner().Position();
    nlohmann::ordered_json player;
    player["Life"] = p.Life;
    player["Level"] = p.Level;
    player["HasGun"] = p.HasGun;
    player["NumBullet"] = p.NumBullet;
    player["MaxNumBullet"] = p.MaxNumBullet;
    player["IsProtecting"] = p.IsProtecting;
    player["x"] = Rounded(at.x);
    player["y"] = Rounded(at.y);
    player["active"] = p.Owner().ActiveInHierarchy();
    player["CurrentDirection"] = DirectionName(p.CurrentDirection);
    return player;
  };
  if (Player* p = c->Player1.Get()) state["player"] = describe(*p);
  // Every player of the battle, player one first, with a few keys "player" has not.
  nlohmann::ordered_json players = nlohmann::ordered_json::array();
  for (int i = 0; i < c->Players; ++i) {
    Player* p = c->PlayerAt(i);
    // An empty slot is skipped, so a position in the array need not equal the player's index.
    if (!p) continue;
    nlohmann::ordered_json player = describe(*p);
    player["Out"] = p->Out;
    player["Stunned"] = p->Stunned();
    player["Score"] = ManagerController::PlayerScore(i);
    player["Kills"] = p->Kills;
    player["Gifts"] = p->numGiftCollect;
    player["bot"] = i == 1 && c->PartnerBot;
    players.push_back(std::move(player));
  }
  state["players"] = std::move(players);
  nlohmann::ordered_json enemies;
  EnemyManager* waves = EnemyManager::Instance.Get();
  int alive = 0;
  if (waves) {
    // Counts only handles that still resolve to an object, so the result can be lower than the
    // list's length.
    for (const auto& e : waves->Enemys)
      if (ResolveObject(e.Id())) ++alive;
  }
  enemies["spawned"] = waves ? waves->Count : 0;
  enemies["alive"] = alive;
  state["enemies"] = std::move(enemies);
  int brick = 0, stone = 0, water = 0, tree = 0;
  if (GameObject* map = c->GameMap.Get()) CountBlocks(*map, brick, stone, water, tree);
  state["blocks"] = {{"Brick", brick}, {"Stone", stone}, {"Water", water}, {"Tree", tree}};
  nlohmann::ordered_json gift;
  GameObject* g = c->GiftObject.Get();
  gift["active"] = g && g->ActiveInHierarchy();
  // IdGift is read even from an inactive gift, so it means little without the active key; 0 also
  // covers a missing object or component.
  const Gift* component = g ? g->GetComponent<Gift>() : nullptr;
  gift["IdGift"] = component ? component->IdGift : 0;
  state["gift"] = std::move(gift);
  return state;
}

}  // namespace tb
