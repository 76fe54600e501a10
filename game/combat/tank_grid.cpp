#include "game/combat/tank_grid.h"

#include <cmath>

#include "game/battle/manager_controller.h"

namespace tb {

Vector3 TankGrid::StepTarget(Vector3 position, MoveDirection direction, int tiles) {
  float block = 0.12f;
  Vector2 margin{3.30f, -3.30f};
  if (ManagerController* c = ManagerController::Instance.Get()) {
    block = c->BlockSize;
    margin = c->Margin;
  }
  const Vector3 d = DirectionVector(direction);
  // Meeting point n lies at (n + 0.5) tiles from the board's first tile centre.
  const double b = block;
  const double column = std::round((position.x + margin.x) / b - 0.5) + d.x * tiles;
  const double row = std::round((-position.y - margin.y) / b - 0.5) - d.y * tiles;
  return {static_cast<float>((column + 0.5) * b - margin.x),
          static_cast<float>(-(row + 0.5) * b - margin.y), position.z};
}

}  // namespace tb
