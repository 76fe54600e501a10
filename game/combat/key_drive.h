#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// Drives the tank it sits on straight from its player's keys (and gamepad): while one
// is held, a move request every frame (Up before Down before Left before Right), only
// while the battle runs and no popup is up. Player one's tank in a scene with the
// on-screen steering control lets that control take the keys instead, so this stands
// down there; player two has no on-screen control and always drives through this.
class KeyDrive : public Behaviour {
 protected:
  void Update() override;
};

}  // namespace tb
