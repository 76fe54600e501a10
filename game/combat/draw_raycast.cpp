#include "game/combat/draw_raycast.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/scene/box_collider.h"
#include "game/combat/basic_player_move.h"
#include "game/combat/tank_claims.h"

namespace tb {

bool DrawRaycast::Blocks(const GameObject& object) {
  const std::string& tag = object.Tag();
  return tag == "Brick" || tag == "Stone" || tag == "Border" || tag == "Water" || tag == "Enemy";
}

void DrawRaycast::CheckCollition() {
  BasicPlayerMove* actor = Actor.Get();
  if (!actor || Direction != actor->CurrentDirection) return;
  hitObj.Reset();
  Hit = false;
  Physics::BoxCastAll(Owner().Position().XY(), BoxSize, DirectionVector(Direction).XY(), distance,
                      raycastHit2DArray);
  for (const BoxCastHit& h : raycastHit2DArray) {
    BoxCollider* c = h.collider.Get();
    // The partner's tank stops this one as an enemy's would; its own body never does.
    const bool partner = c && c->Owner().CompareTag("Player") && &c->Owner() != &actor->Owner();
    if (!c || !(Blocks(c->Owner()) || partner)) continue;
    HitObj = h;
    hitObj = &c->Owner();
    Hit = true;
    break;
  }
  if (Hit) return;
  // A square another tank is driving into stops this one as the tank there would.
  const Vector2 d = DirectionVector(Direction).XY() * distance;
  const Aabb from = Aabb::FromCenter(Owner().Position().XY(), BoxSize);
  const Aabb swept{from.min + Vector2{std::min(d.x, 0.0f), std::min(d.y, 0.0f)},
                   from.max + Vector2{std::max(d.x, 0.0f), std::max(d.y, 0.0f)}};
  Hit = TankClaims::Claimed(swept, &actor->Owner());
}

}  // namespace tb
