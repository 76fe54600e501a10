/*
 * Turns a direction into its name; a value outside the enum falls past the switch and also reads
 * as "Stand".
 */
#include "game/combat/move_direction.h"

namespace tb {

const char* DirectionName(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return "Up";
    case MoveDirection::Down:
      return "Down";
    case MoveDirection::Left:
      return "Left";
    case MoveDirection::Right:
      return "Right";
    case MoveDirection::Stand:
      return "Stand";
  }
  return "Stand";
}

}  // namespace tb
