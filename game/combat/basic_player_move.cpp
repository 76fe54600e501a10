#include "game/combat/basic_player_move.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/combat/draw_raycast.h"
#include "game/combat/player.h"
#include "game/combat/tank_claims.h"
#include "game/combat/tank_grid.h"

namespace tb {

Vector3 BasicPlayerMove::GetDirectionVector(MoveDirection direction) const {
  return DirectionVector(direction);
}

void BasicPlayerMove::GenDrawRaycast() {
  const float s = CellSize;
  const float h = s / 2;
  const Vector2 across{s / 2, 0.001f};  // probes on the top and bottom edges
  const Vector2 along{0.001f, s / 2};   // probes on the left and right edges
  using D = MoveDirection;
  GenDrawRaycast({h / 2, h}, D::Up, D::Right, across);
  GenDrawRaycast({h, h / 2}, D::Right, D::Up, along);
  GenDrawRaycast({-h / 2, h}, D::Up, D::Left, across);
  GenDrawRaycast({-h, h / 2}, D::Left, D::Up, along);
  GenDrawRaycast({h / 2, -h}, D::Down, D::Right, across);
  GenDrawRaycast({h, -h / 2}, D::Right, D::Down, along);
  GenDrawRaycast({-h / 2, -h}, D::Down, D::Left, across);
  // The lower left probe sits higher than its right-hand twin; it still covers most of
  // the lower half of its edge.
  GenDrawRaycast({-h, -h / 3}, D::Left, D::Down, along);
}

void BasicPlayerMove::GenDrawRaycast(Vector2 position, MoveDirection direction,
                                     MoveDirection directionPredict, Vector2 boxSize) {
  GameObject& probe = Engine::Current().CreateObject(
      std::string("Raycast") + DirectionName(direction) + DirectionName(directionPredict),
      &Owner());
  DrawRaycast& ray = probe.AddComponent<DrawRaycast>();
  probe.SetLocalPosition(Vector3(position) * 1.000001f);
  ray.Direction = direction;
  ray.DirectionPredict = directionPredict;
  ray.Actor = this;
  Raycasts.push_back(&ray);
  ray.BoxSize = boxSize;
}

void BasicPlayerMove::RefreshProbes() {
  for (Handle<DrawRaycast>& ray : Raycasts) {
    if (DrawRaycast* r = ray.Get()) r->CheckCollition();
  }
}

bool BasicPlayerMove::Move(MoveDirection direction) {
  CurrentDirection = direction;
  IsMoving = true;
  RefreshProbes();
  for (Handle<DrawRaycast>& ray : Raycasts) {
    DrawRaycast* r = ray.Get();
    if (r && r->Direction == direction && r->Hit) IsMoving = false;
  }
  if (IsMoving && moving) {
    moving = false;
    const Vector3 target = TankGrid::StepTarget(Owner().Position(), direction, 1);
    if (direction != MoveDirection::Stand) {
      TankClaims::Claim(Owner(), TankClaims::StepBox(Owner(), target - Owner().Position()));
    }
    Handle<BasicPlayerMove> self(this);
    DoMove(Owner(), target, kStepTime).SetEase(Ease::Linear).OnComplete([self] {
      if (BasicPlayerMove* m = self.Get()) {
        m->moving = true;
        TankClaims::Release(m->Owner());
      }
    });
  }
  CurrentDirection = direction;
  const int index = DirectScaleIndex(direction);
  tb::Player* player = Player.Get();
  if (index >= 0 && player) {
    if (GameObject* body = player->_ani.Get()) body->SetLocalRotation(_directScale[index].z);
  }
  return IsMoving;
}

void BasicPlayerMove::Start() {
  GenDrawRaycast();
  Player = Owner().GetComponent<tb::Player>();
}

void BasicPlayerMove::Update() {
  RefreshProbes();
}

void BasicPlayerMove::VisitRefs(RefVisitor& v) {
  v(Player);
  v(Raycasts);
}

}  // namespace tb
