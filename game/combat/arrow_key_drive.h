#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// Drives the battle tank straight from the arrow keys: while one is held, a move request
// every frame (Up before Down before Left before Right), only while the battle runs and
// no popup is up. The touch controls, once in the scene, take this over and switch it off.
class ArrowKeyDrive : public Behaviour {
 protected:
  void Update() override;
};

}  // namespace tb
