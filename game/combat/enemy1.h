#pragma once

#include "game/combat/enemy.h"

namespace tb {

// Turns uniformly: each of the four directions with equal chance.
class Enemy1 : public Enemy {
 public:
  void ChangeDirect() override;
};

}  // namespace tb
