#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/combat/move_direction.h"

namespace tb {

class Player;
class DrawRaycast;

// Moves a tank over the board in whole steps of one tile, refusing a step when an
// obstacle touches the side it heads for.
class BasicPlayerMove : public Behaviour {
 public:
  Handle<tb::Player> Player;
  float Speed = 0.1f;
  MoveDirection CurrentDirection = MoveDirection::Up;
  MoveDirection JoytickDirection = MoveDirection::Up;
  bool IsMoving = false;
  float CurrentMoveSpeed = 0;
  float CellSize = 0.36f;
  std::vector<Handle<DrawRaycast>> Raycasts;
  bool moving = true;

  virtual bool Move(MoveDirection direction);
  Vector3 GetDirectionVector(MoveDirection direction) const;
  void GenDrawRaycast();
  void GenDrawRaycast(Vector2 position, MoveDirection direction, MoveDirection directionPredict,
                      Vector2 boxSize);

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace tb
