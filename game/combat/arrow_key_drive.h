#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// Drives the battle tank straight from the arrow keys: while one is held, a move request
// every frame (Up before Down before Left before Right), only while the battle runs and
// no popup is up. A scene with the on-screen steering control lets that control take the
// keys instead, so this stands down there.
class ArrowKeyDrive : public Behaviour {
 protected:
  void Update() override;
};

}  // namespace tb
