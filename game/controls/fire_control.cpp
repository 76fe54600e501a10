#include "game/controls/fire_control.h"

#include "game/battle/game_popup.h"

namespace tb {

void FireControl::Press() {
  if (GamePopup::IsBattlePopupShowing()) return;
  _held = true;
  OnFire.Invoke();
}

void FireControl::Lift() {
  _held = false;
}

void FireControl::Update() {
  if (_held && !GamePopup::IsBattlePopupShowing()) OnHold.Invoke();
}

void FireControl::OnDisable() {
  // A finger lifted while the button is hidden never reaches it.
  _held = false;
}

}  // namespace tb
