#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// An explosion effect: it plays once and goes back to the pool.
class BuzzAnimation : public Behaviour {
 public:
  // How long the effect's animation plays, in seconds of game time.
  float Duration = 0.3f;

  void End();

 protected:
  void OnEnable() override;
};

}  // namespace tb
