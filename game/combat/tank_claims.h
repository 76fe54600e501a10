#pragma once

#include "engine/physics/aabb.h"

namespace tb {

class GameObject;

// Where tanks are driving. A tank that starts a step claims what its body passes over, the
// square it leaves and the square it enters, until the step ends; probes treat a claimed
// box like a tank standing there. Probes see bodies only once they are there, so without
// claims two tanks starting steps into one free square in the same moment would both find
// it free; and a tank stopped half way by the freeze would leave part of its body in a
// square another tank had seen being vacated.
//
// One claim per tank: a new one replaces the old. A claim counts while its tank is live on
// the board; a tank switched off or destroyed (hit, bombed, the scene gone) claims nothing.
class TankClaims {
 public:
  static void Claim(GameObject& tank, const Aabb& box);
  static void Release(GameObject& tank);
  // Whether a live claim of a tank other than `except` overlaps `box` (boxes that only
  // meet at an edge do not).
  static bool Claimed(const Aabb& box, const GameObject* except);
  // Whether the body of a live tank other than `except` stands in `box` or its live claim
  // reaches into it: the player's tank and the wave manager's enemies.
  static bool Occupied(const Aabb& box, const GameObject* except = nullptr);
  // What the tank's body passes over in a step of `step` (world units) from where it is.
  static Aabb StepBox(const GameObject& tank, Vector3 step);
};

}  // namespace tb
