/*
 * Keeps one shared list of the boxes tanks are driving through and answers whether a box is free
 * of other tanks. A step's box comes from StepBox, enters the list through Claim and leaves it
 * through Release. Occupied looks at the claims first, then at the colliders of both players and
 * the wave manager's enemies.
 */
#include "game/combat/tank_claims.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/frame/engine.h"
#include "engine/physics/scene/box_collider.h"
#include "game/battle/manager_controller.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"

namespace tb {
namespace {

struct Entry {
  Handle<GameObject> tank;
  Aabb box;
};

std::vector<Entry> claims;
ClassWideReset reset{[] { claims.clear(); }};

// Tanks stand on the tile lattice, so boxes that only meet at an edge differ by float
// rounding; anything deeper is one box inside another.
constexpr float kDepth = 0.001f;

bool Live(const GameObject* tank) {
  return tank && tank->ActiveInHierarchy();
}

bool BodyIn(const GameObject& tank, const Aabb& box) {
  if (!Live(&tank)) return false;
  const BoxCollider* body = tank.GetComponent<BoxCollider>();
  return body && body->WorldBox().OverlapsBy(box, kDepth);
}

}  // namespace

void TankClaims::Claim(GameObject& tank, const Aabb& box) {
  // Dropping the old entry first keeps one claim per tank, so a tank can claim again without a
  // Release in between.
  Release(tank);
  claims.push_back({Handle<GameObject>(tank), box});
}

void TankClaims::Release(GameObject& tank) {
  const Handle<GameObject> h(tank);
  // Claims of tanks gone from the board count for nothing; they go here too.
  std::erase_if(claims, [&](const Entry& e) { return e.tank == h || !Live(e.tank.Get()); });
}

bool TankClaims::Claimed(const Aabb& box, const GameObject* except) {
  for (const Entry& e : claims) {
    const GameObject* tank = e.tank.Get();
    // Liveness is tested here as well, because the entry of a tank switched off stays listed until
    // the next Claim or Release.
    if (tank != except && Live(tank) && e.box.OverlapsBy(box, kDepth)) return true;
  }
  return false;
}

bool TankClaims::Occupied(const Aabb& box, const GameObject* except) {
  if (Claimed(box, except)) return true;
  auto bodyIn = [&](const GameObject& tank) { return &tank != except && BodyIn(tank, box); };
  ManagerController* c = ManagerController::Instance.Get();
  for (const Player* player : {c ? c->Player1.Get() : nullptr, c ? c->Player2.Get() : nullptr}) {
    if (player && bodyIn(player->Owner())) return true;
  }
  if (const EnemyManager* waves = EnemyManager::Instance.Get()) {
    for (const Handle<Enemy>& h : waves->Enemys) {
      if (const Enemy* e = h.Get(); e && bodyIn(e->Owner())) return true;
    }
  }
  return false;
}

Aabb TankClaims::StepBox(const GameObject& tank, Vector3 step) {
  const BoxCollider* body = tank.GetComponent<BoxCollider>();
  const Aabb here = body ? body->WorldBox() : Aabb::FromCenter(tank.Position().XY(), {});
  const Aabb there = here.Moved(step.XY());
  // The smallest box around start and end. A body from x 0 to 2 stepping by 1 gives 0 to 3, and
  // stepping by -1 gives -1 to 2, hence min and max on both corners.
  return {{std::min(here.min.x, there.min.x), std::min(here.min.y, there.min.y)},
          {std::max(here.max.x, there.max.x), std::max(here.max.y, there.max.y)}};
}

}  // namespace tb
