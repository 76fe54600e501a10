#include "game/combat/basic_player_move.h"

// Placeholder bodies; the player-tank work replaces this file.
namespace tb {

bool BasicPlayerMove::Move(MoveDirection) {
  return true;
}
Vector3 BasicPlayerMove::GetDirectionVector(MoveDirection d) const {
  return DirectionVector(d);
}
void BasicPlayerMove::GenDrawRaycast() {}
void BasicPlayerMove::GenDrawRaycast(Vector2, MoveDirection, MoveDirection, Vector2) {}
void BasicPlayerMove::VisitRefs(RefVisitor&) {}
void BasicPlayerMove::Start() {}
void BasicPlayerMove::Update() {}

}  // namespace tb
