/*
 * Opens the "State" scene on a press, or straight from Awake when the screen was already shown in
 * this run.
 */
#include "game/menus/home_menu.h"

#include "engine/frame/engine.h"
#include "game/menus/scene_load_once.h"

namespace tb {

bool HomeMenu::_shown = false;

ClassWideReset HomeMenu::_reset{[] { _shown = false; }};

void HomeMenu::Awake() {
  if (_shown) {
    ButtonPlayClick();
    return;
  }
  _shown = true;
}

void HomeMenu::ButtonPlayClick() {
  SceneLoadOnce::Now(Owner(), "State");
}

}  // namespace tb
