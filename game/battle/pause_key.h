#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// Sits on the battle's pause button: Escape (or a gamepad's B) and Pause (a gamepad's
// Start) press the button and close the pause panel again when it is what is showing;
// Escape also declines the revival offer. The panels that end a battle are left to their
// own buttons.
class PauseKey : public Behaviour {
 protected:
  void Update() override;
};

}  // namespace tb
