#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace tb {

// The castle the player defends (its object is tagged "Castle"). A bullet that reaches it
// calls Gameover.
class Castle : public Behaviour {
 public:
  std::string ImgDie;  // the destroyed castle's picture

  // Shows the ruin on the object's sprite and ends the battle as lost; `byPlayersShot`
  // says the bullet was the player's own, which the game-over panel tells.
  void Gameover(bool byPlayersShot);
};

}  // namespace tb
