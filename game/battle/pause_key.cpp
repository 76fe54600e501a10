#include "game/battle/pause_key.h"

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"

namespace tb {

void PauseKey::Update() {
  const bool back = Input::GetKeyDown(Key::Escape);
  if (!back && !Input::GetKeyDown(Key::Pause)) return;
  ManagerController* c = ManagerController::Instance.Get();
  if (!c) return;
  GamePopup* popup = c->GamePopup.Get();
  if (popup && popup->IsShowing()) {
    // Pause only takes back its own panel; the back key is also the way out of the offer.
    if (back) {
      popup->Back();
    } else if (popup->CurrentPopup && popup->CurrentPopup == popup->PausePopup) {
      popup->OnButtonResumeClick();
    }
    return;
  }
  const Button* button = Owner().GetComponent<Button>();
  if (button && !button->Interactable()) return;
  c->ButtonPauseClick(Owner());
}

}  // namespace tb
