#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// While a battle runs, the arrow keys and Space drive and fire the tank, so the key focus
// of the screens' buttons is off; it comes back whenever the battle waits for the player
// (paused, the revival offer, the battle's end) and in the map editor.
class BattleKeyFocus : public Behaviour {
 protected:
  void Update() override;
  void OnDisable() override;
};

}  // namespace tb
