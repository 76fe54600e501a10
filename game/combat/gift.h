#pragma once

#include <string>

#include "engine/time/scene/timed_behaviour.h"

namespace tb {

// The battle's one power-up object (tagged "Gift"). Each time it is switched on it lies for
// 20 s of game time and then switches itself off; switching on an object that is already
// on restarts nothing. What a pickup does belongs to the player's tank.
class Gift : public TimedBehaviour {
 public:
  int IdGift = 0;
  // What a pickup adds to the score, whatever the kind.
  static constexpr int kPoints = 500;

  // Sets the kind and shows its picture (ImgsGift[id] of the battle controller) on the
  // object's sprite.
  void SetType(int id);
  void UnActive();

 protected:
  void OnEnable() override;
};

}  // namespace tb
