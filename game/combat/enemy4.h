#pragma once

#include "game/combat/enemy.h"

namespace tb {

// Turns by the weighted bands, drifting toward the bottom of the board where the castle
// stands. The bands are set back to their standard bounds on every activation.
class Enemy4 : public Enemy {
 public:
  void ChangeDirect() override;

 protected:
  void OnEnable() override;
};

}  // namespace tb
