#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/physics/scene/physics.h"
#include "game/combat/move_direction.h"

namespace tb {

class BasicPlayerMove;

// One obstacle probe on a side of a tank: a thin box swept a short way outwards from the
// tank's edge, which reports whether a blocking object lies there. It sweeps only while
// its tank faces its side, so a tank pays for two sweeps a frame, not eight.
class DrawRaycast : public Behaviour {
 public:
  MoveDirection Direction = MoveDirection::Up;
  MoveDirection DirectionPredict = MoveDirection::Up;
  bool Hit = false;
  BoxCastHit HitObj;
  Handle<BasicPlayerMove> Actor;
  static constexpr float kDistance = 0.04f;
  float distance = kDistance;
  Vector2 BoxSize;
  std::vector<BoxCastHit> raycastHit2DArray;
  Handle<GameObject> hitObj;

  void CheckCollition();
  Vector3 GetDircetionVector(MoveDirection direction) const { return DirectionVector(direction); }

  // Whether an object with this tag stops a tank.
  static bool Blocks(const GameObject& object);

  void VisitRefs(RefVisitor& v) override {
    v(Actor);
    v(hitObj);
  }
};

}  // namespace tb
