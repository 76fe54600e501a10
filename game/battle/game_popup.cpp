#include "game/battle/game_popup.h"

// Placeholder bodies; the popups work replaces this file.
namespace tb {

void GamePopup::ShowPause() {}
void GamePopup::ShowVideo() {}
void GamePopup::ShowGameover() {}
void GamePopup::ShowWin() {}
void GamePopup::HidePoupup() {}
bool GamePopup::IsShowing() const {
  return false;
}

}  // namespace tb
