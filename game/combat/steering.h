#pragma once

#include "game/combat/move_direction.h"

namespace tb {

// The stick angle in degrees, -180 to 180, worked in 32-bit float throughout: in double
// precision a stick at exactly 45 degrees comes out a hair above 45 and lands in the
// wrong row of the steering table.
float StickAngle(float y, float x);

// Which stick the angle comes from: the on-screen joystick, or a touch-input package's
// d-pad or stick (whose lower-right slide window is narrower).
enum class StickKind { Joytick, Package };

// What a stick angle asks of the tank: the primary direction, and the direction to try
// instead when the primary one is blocked (Stand when the angle lies in no slide window).
struct SteerChoice {
  MoveDirection primary = MoveDirection::Stand;
  MoveDirection slide = MoveDirection::Stand;
};

// The steering table. Ranges and windows include their ends; the first row that holds
// the angle wins, so 45 steers Right and -135 steers Left.
SteerChoice ChooseSteer(float angle, StickKind kind);

}  // namespace tb
