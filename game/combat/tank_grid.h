#pragma once

#include "engine/math/vector2.h"
#include "game/combat/move_direction.h"

namespace tb {

// Tanks stand on the meeting points of four tiles. Step ends are computed from that
// lattice, never by adding a step length to the current position, so a battle of
// thousands of steps never drifts off it.
class TankGrid {
 public:
  // The lattice point nearest to `position` moved `tiles` whole tiles along `direction`
  // (Stand: the nearest point itself). Depth is kept.
  static Vector3 StepTarget(Vector3 position, MoveDirection direction, int tiles);
  // The lattice point nearest to `position`.
  static Vector3 Snap(Vector3 position) { return StepTarget(position, MoveDirection::Stand, 0); }
};

}  // namespace tb
