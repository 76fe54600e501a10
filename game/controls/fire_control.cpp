#include "game/controls/fire_control.h"

#include "game/battle/manager_controller.h"

namespace tb {

void FireControl::Press() {
  if (ManagerController::BattlePopupShowing()) return;
  _held = true;
  OnFire.Invoke();
}

void FireControl::Lift() {
  _held = false;
}

void FireControl::Update() {
  if (_held && !ManagerController::BattlePopupShowing()) OnHold.Invoke();
}

void FireControl::OnDisable() {
  // A finger lifted while the button is hidden never reaches it.
  _held = false;
}

}  // namespace tb
