#include "game/combat/draw_raycast.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/combat/basic_player_move.h"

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
  Physics::BoxCastAll(Owner().Position().XY(), BoxSize, DirectionVector(Direction).XY(), _distance,
                      raycastHit2DArray);
  for (const BoxCastHit& h : raycastHit2DArray) {
    BoxCollider* c = h.collider.Get();
    if (!c || !Blocks(c->Owner())) continue;
    HitObj = h;
    hitObj = &c->Owner();
    Hit = true;
    break;
  }
}

}  // namespace tb
