#pragma once

#include "engine/time/scene/timed_behaviour.h"

namespace tb {

// The flash that announces a tank about to arrive: a pooled copy that goes back to the
// pool 1 s of game time after each time it is switched on (the delay stands still while
// the game is paused).
class InitTank : public TimedBehaviour {
 public:
  static constexpr float kLifetime = 1;

  void Hide();

 protected:
  void Start() override;
  void OnEnable() override;
};

}  // namespace tb
