/*
 * Turns a stick deflection into a steering request: StickAngle gives the degrees and ChooseSteer
 * looks them up in four 90-degree sectors, keeping no state, so moving the tank is left to the
 * caller.
 */
#include "game/combat/steering.h"

#include <cmath>

namespace tb {
namespace {

bool Within(float a, float lo, float hi) {
  return a >= lo && a <= hi;
}

}  // namespace

float StickAngle(float y, float x) {
  return std::atan2(y, x) * 57.29578f;
}

SteerChoice ChooseSteer(float a, StickKind kind) {
  // A NaN angle falls through every row and asks for nothing, as a stick at rest.
  SteerChoice c{MoveDirection::Stand, MoveDirection::Stand};
  if (Within(a, -45, 45)) {
    c.primary = MoveDirection::Right;
    float downFrom = kind == StickKind::Package ? -30.0f : -20.0f;
    // At -25 the joystick gets Right with slide Down, as its window starts at -20, while the
    // package stick gets Right alone, as its window starts at -30.
    if (Within(a, -45, downFrom)) c.slide = MoveDirection::Down;
    if (Within(a, 20, 45)) c.slide = MoveDirection::Up;
  } else if (a > 45 && a <= 135) {
    c.primary = MoveDirection::Up;
    if (Within(a, 45, 70)) c.slide = MoveDirection::Right;
    if (Within(a, 110, 135)) c.slide = MoveDirection::Left;
  } else if (a > 135 && a <= 180) {
    // Left spans the jump from 180 to -180, so it needs two rows.
    c.primary = MoveDirection::Left;
    if (Within(a, 135, 160)) c.slide = MoveDirection::Up;
  } else if (Within(a, -180, -135)) {
    c.primary = MoveDirection::Left;
    if (Within(a, -160, -135)) c.slide = MoveDirection::Down;
  } else if (a > -135 && a < -45) {
    c.primary = MoveDirection::Down;
    if (Within(a, -135, -110)) c.slide = MoveDirection::Left;
    if (Within(a, -70, -45)) c.slide = MoveDirection::Right;
  }
  return c;
}

}  // namespace tb
