#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// An enemy tank's front probe: a trigger ahead of the tank that tells it what the next
// step would run into. It sees other tanks from the moment the tank is placed: tanks enter
// only at a clear gate (EnemyManager), so none starts inside another and needs to drive
// off through it.
class EnemyCollition : public Behaviour {
 protected:
  void OnTriggerEnter(BoxCollider& other) override;
  void OnTriggerExit(BoxCollider& other) override;

 private:
  void Deliver(const char* message, BoxCollider& other);
};

}  // namespace tb
