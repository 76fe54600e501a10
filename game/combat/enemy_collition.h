#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// An enemy tank's front probe: a trigger ahead of the tank that tells it what the next
// step would run into. For its first 0.3 s it sees terrain only, so a tank placed on top
// of another tank, the player or the castle can drive off.
class EnemyCollition : public Behaviour {
 public:
  static constexpr float kGrace = 0.3f;

  bool _isMoveOver = true;

 protected:
  void Start() override;
  void OnTriggerEnter(BoxCollider& other) override;
  void OnTriggerExit(BoxCollider& other) override;

 private:
  void MoveOver() { _isMoveOver = false; }
  void Deliver(const char* message, BoxCollider& other);
};

}  // namespace tb
