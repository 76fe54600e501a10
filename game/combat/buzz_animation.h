#pragma once

#include "engine/time/scene/timed_behaviour.h"

namespace tb {

// An explosion effect: it plays once and goes back to the pool. Its animation ends it;
// an effect without one ends after `Duration`.
class BuzzAnimation : public TimedBehaviour {
 public:
  float Duration = 0.3f;  // seconds of game time

  void End();

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace tb
