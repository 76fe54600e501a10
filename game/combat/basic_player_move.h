#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/physics/aabb.h"
#include "engine/physics/scene/physics.h"
#include "engine/time/scene/timed_behaviour.h"
#include "game/combat/move_direction.h"

namespace tb {

class Player;
class DrawRaycast;

// Moves a tank over the board in whole steps of one tile, refusing a step when an
// obstacle touches the side it heads for. A request during a step turns the tank but
// starts nothing, so the tank stays on the tile lattice and never needs re-aligning.
class BasicPlayerMove : public TimedBehaviour {
 public:
  static constexpr float kStepTime = 0.1f;
  // Each probe is this much shorter than half the tank's side, so a wall flush beside the
  // tank, whose face lies exactly where a probe would end, is never met by it.
  static constexpr float kProbeInset = 0.004f;

  Handle<tb::Player> Player;
  float Speed = 0.1f;
  MoveDirection CurrentDirection = MoveDirection::Up;
  MoveDirection JoytickDirection = MoveDirection::Up;
  bool IsMoving = false;
  float CurrentMoveSpeed = 0;
  // The drawn body's side: the probes lie on its edges.
  float CellSize = 0.24f;
  // Body rotations in degrees, ordered Up, Down, Right, Left (not by MoveDirection).
  std::vector<Vector3> directScale{{0, 0, 0}, {0, 0, 180}, {0, 0, -90}, {0, 0, 90}};
  std::vector<Handle<DrawRaycast>> Raycasts;
  // No step is under way: a new one may start.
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
  void RefreshProbes();

 private:
  // Starts the one-tile step along `direction`, claiming what the body passes over.
  void StepTowards(MoveDirection direction);
  // What the body passes over in a one-tile step along `direction`.
  Aabb StepBox(MoveDirection direction) const;
  enum class Reach { Clear, Wall, Tank };
  // What stops tanks within a probe's reach of a thin box at `center` swept along `d`.
  Reach Sweep(Vector2 center, Vector2 size, MoveDirection d);
  // A tank one tile off a two-tile gap, whose way ahead is walled off on one half only,
  // slides one tile towards the gap; true when that step started.
  bool CornerAssist(MoveDirection direction);
  std::vector<BoxCastHit> _sweepHits;
};

}  // namespace tb
