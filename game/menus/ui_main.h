#pragma once

#include "engine/core/behaviour.h"
#include "game/menus/game_mode.h"

namespace tb {

// The main-menu panel. Its class-wide play mode outlives every scene: `level` at program
// start, `contruct` after the map editor was chosen.
class UIMain : public Behaviour {
 public:
  static GameMode gameMode;
};

}  // namespace tb
