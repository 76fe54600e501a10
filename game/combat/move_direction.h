/*
 * Defines the directions and maps each to a unit step, a slot in the rotation table and a name.
 */
#pragma once

#include "engine/math/vector2.h"

namespace tb {

enum class MoveDirection { Up = 0, Down = 1, Left = 2, Right = 3, Stand = 4 };

inline constexpr Vector3 DirectionVector(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return {0, 1, 0};
    case MoveDirection::Down:
      return {0, -1, 0};
    case MoveDirection::Left:
      return {-1, 0, 0};
    case MoveDirection::Right:
      return {1, 0, 0};
    default:
      return {0, 0, 0};
  }
}

// Body rotations, indexed Up, Down, Right, Left (not by MoveDirection's numbers).
inline constexpr float kDirectScale[4] = {0, 180, -90, 90};

// The enum puts Left before Right and the table the reverse: Left is 2 but maps to slot 3, which
// holds 90. Stand yields -1, which must not be used as an index.
inline constexpr int DirectScaleIndex(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return 0;
    case MoveDirection::Down:
      return 1;
    case MoveDirection::Right:
      return 2;
    case MoveDirection::Left:
      return 3;
    default:
      return -1;
  }
}

const char* DirectionName(MoveDirection d);

}  // namespace tb
