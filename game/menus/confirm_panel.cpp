/*
 * Holds a question together with the action its Yes stands for. Show stores both and opens the
 * panel; either answer empties _onYes and hides it.
 */
#include "game/menus/confirm_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/text.h"

namespace tb {

void ConfirmPanel::Awake() {
  if (Button* yes = btnYes.Get())
    ui::ListenWhileAlive(yes->onClick, *this, &ConfirmPanel::OnClickYes);
  if (Button* no = btnNo.Get()) ui::ListenWhileAlive(no->onClick, *this, &ConfirmPanel::OnClickNo);
}

void ConfirmPanel::Show(std::string message, std::function<void()> onYes) {
  if (Text* text = TxtMessage.Get()) text->text = std::move(message);
  _onYes = std::move(onYes);
  Owner().SetActive(true);
}

void ConfirmPanel::OnClickYes() {
  // The action is taken out and the panel hidden before it runs, so an action that calls Show
  // again keeps its new question open.
  auto action = std::move(_onYes);
  _onYes = nullptr;
  Owner().SetActive(false);
  if (action) action();
}

void ConfirmPanel::OnClickNo() {
  _onYes = nullptr;
  Owner().SetActive(false);
}

}  // namespace tb
