#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// Keeps the battle tank's list of touching obstacles and enemies current.
class TankCollition : public Behaviour {
 protected:
  void OnTriggerEnter(BoxCollider& other) override;
  void OnTriggerExit(BoxCollider& other) override;
};

}  // namespace tb
