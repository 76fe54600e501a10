/*
 * Moves a tank by tweened one-tile steps, guarded by thin probes on its four sides. Move turns the
 * tank, refreshes the probes that face the new direction, and then either starts a step, tries a
 * sideways slide round a corner, or leaves the tank where it is. The flag `moving` ties this
 * together: a step clears it and the end of the tween sets it again. While the step runs, its path
 * is claimed in TankClaims, so that other tanks treat it as occupied.
 */
#include "game/combat/basic_player_move.h"

#include <array>
#include <string>

#include "engine/core/while_alive.h"
#include "engine/frame/engine.h"
#include "engine/physics/scene/box_collider.h"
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
  // With CellSize 0.24, h is 0.12 and a probe is 0.12 - 0.004 = 0.116 long. The one centred at x =
  // 0.06 on the top edge therefore spans 0.002 to 0.118, short of both the tank's middle line and
  // its corner.
  const float s = CellSize;
  const float h = s / 2;
  const Vector2 across{s / 2 - kProbeInset, 0.001f};  // probes on the top and bottom edges
  const Vector2 along{0.001f, s / 2 - kProbeInset};   // probes on the left and right edges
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

Aabb BasicPlayerMove::StepBox(MoveDirection direction) const {
  const Vector3 target = TankGrid::StepTarget(Owner().Position(), direction, 1);
  return TankClaims::StepBox(Owner(), target - Owner().Position());
}

void BasicPlayerMove::StepTowards(MoveDirection direction) {
  // Cleared before the tween starts, so a Move arriving during the step cannot begin a second one
  // from a position between tiles.
  moving = false;
  const Vector3 target = TankGrid::StepTarget(Owner().Position(), direction, 1);
  // The claim covers the path before the body enters it. Without it, two tanks could both find the
  // same empty square and drive into it.
  if (direction != MoveDirection::Stand) TankClaims::Claim(Owner(), StepBox(direction));
  DoMove(Owner(), target, kStepTime)
      .SetEase(Ease::Linear)
      .OnComplete(WhileAlive(*this, [](BasicPlayerMove& m) {
        m.moving = true;
        TankClaims::Release(m.Owner());
      }));
}

// A tank outranks a wall: the first one found ends the search, while a wall is only remembered in
// case a tank follows among the hits. Hits on the tank's own body are skipped, because its own tag
// is not one that blocks.
BasicPlayerMove::Reach BasicPlayerMove::Sweep(Vector2 center, Vector2 size, MoveDirection d) {
  Physics::BoxCastAll(center, size, DirectionVector(d).XY(), DrawRaycast::kDistance, _sweepHits);
  Reach reach = Reach::Clear;
  for (const BoxCastHit& h : _sweepHits) {
    const BoxCollider* c = h.collider.Get();
    if (!c) continue;
    const bool partner = c->Owner().CompareTag("Player") && &c->Owner() != &Owner();
    if (!partner && !DrawRaycast::Blocks(c->Owner())) continue;
    if (partner || c->Owner().Tag() == "Enemy") return Reach::Tank;
    reach = Reach::Wall;
  }
  return reach;
}

// Example with CellSize 0.24, a tank at (0, 0) heading Up and a gap to its left: the sweep at
// (0.06, 0.12) must meet a wall, those at (-0.06, 0.12) and (-0.18, 0.12) must be clear, and so
// must the left edge at (-0.12, 0). The tank then steps one tile left.
bool BasicPlayerMove::CornerAssist(MoveDirection direction) {
  using D = MoveDirection;
  const bool vertical = direction == D::Up || direction == D::Down;
  if (!vertical && direction != D::Left && direction != D::Right) return false;
  const float side = CellSize;
  const float half = side / 2;
  const float tile = side / 2;  // the body is two tiles wide
  const Vector2 position = Owner().Position().XY();
  const Vector2 ahead = DirectionVector(direction).XY();
  // A thin box of the given length, lying along x or along y.
  auto edgeBox = [](bool alongX, float length) {
    return alongX ? Vector2{length, 0.001f} : Vector2{0.001f, length};
  };
  const Vector2 halfEdge = edgeBox(vertical, half - kProbeInset);
  const Vector2 sideEdge = edgeBox(!vertical, side - kProbeInset);
  const Vector2 front = position + ahead * half;
  // At most one side can pass, since each needs a wall on the half where the other needs open
  // space. The order of the pair does not affect the result.
  for (D towards : vertical ? std::array{D::Left, D::Right} : std::array{D::Up, D::Down}) {
    const Vector2 out = DirectionVector(towards).XY();
    // Walls (never a tank, which moves on) fill only the half of the way ahead away from
    // the gap; the gap's two tiles and the tile beside the tank are free.
    if (Sweep(front - out * (half / 2), halfEdge, direction) != Reach::Wall) continue;
    if (Sweep(front + out * (half / 2), halfEdge, direction) != Reach::Clear) continue;
    if (Sweep(front + out * (half / 2 + tile), halfEdge, direction) != Reach::Clear) continue;
    if (Sweep(position + out * half, sideEdge, towards) != Reach::Clear) continue;
    if (TankClaims::Claimed(StepBox(towards), &Owner())) continue;  // a tank drives in there
    StepTowards(towards);
    return true;
  }
  return false;
}

bool BasicPlayerMove::Move(MoveDirection direction) {
  // Must be set before the probes are refreshed, because a probe whose side differs from
  // CurrentDirection returns without sweeping and keeps its old result.
  CurrentDirection = direction;
  IsMoving = true;
  RefreshProbes();
  for (Handle<DrawRaycast>& ray : Raycasts) {
    DrawRaycast* r = ray.Get();
    if (r && r->Direction == direction && r->Hit) IsMoving = false;
  }
  // During a running step nothing starts, yet IsMoving stays true if the way is clear. The return
  // value therefore does not tell whether this call began a step.
  if (IsMoving && moving) {
    StepTowards(direction);
  } else if (!IsMoving && moving && CornerAssist(direction)) {
    IsMoving = true;
  }
  CurrentDirection = direction;
  // After a corner slide the body still faces the requested direction, not the one it slides in. A
  // negative index leaves the rotation as it was.
  const int index = DirectScaleIndex(direction);
  tb::Player* player = Player.Get();
  if (index >= 0 && player) {
    if (GameObject* body = player->ani.Get()) body->SetLocalRotation(directScale[index].z);
  }
  return IsMoving;
}

void BasicPlayerMove::Start() {
  // Move judges the way only by these probes and would take an empty list for a clear way.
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
