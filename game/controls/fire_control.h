#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"

namespace tb {

// The fire button's trigger: OnFire when a finger goes down on the button, OnHold every
// frame while it stays down, nothing while a popup of the battle is up. The scene binds
// Press and Lift to the button's pointer down and up only, so a finger sliding over
// the button shows the pressed look without firing, and binds OnFire and OnHold to the
// tank's Fire and Hold.
class FireControl : public Behaviour {
 public:
  UiEvent<> OnFire;
  UiEvent<> OnHold;

  void Press();
  void Lift();  // the finger left the button
  bool IsHeld() const { return _held; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool _held = false;
};

}  // namespace tb
