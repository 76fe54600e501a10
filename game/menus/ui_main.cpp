/*
 * Sets the static gameMode, which outlives the scene, from the button pressed: Play just hides the
 * panel, while construction loads the battle scene.
 */
#include "game/menus/ui_main.h"

#include "engine/frame/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "game/menus/scene_load_once.h"

namespace tb {

GameMode UIMain::gameMode = GameMode::level;

namespace {
ClassWideReset reset{[] { UIMain::gameMode = GameMode::level; }};
}  // namespace

void UIMain::Awake() {
  if (Button* play = btnPlay.Get())
    ui::ListenWhileAlive(play->onClick, *this, &UIMain::OnClickPlay);
  if (Button* construction = btnConstruction.Get()) {
    ui::ListenWhileAlive(construction->onClick, *this, &UIMain::OnClickConstruction);
  }
}

void UIMain::OnClickPlay() {
  gameMode = GameMode::level;
  Owner().SetActive(false);
}

void UIMain::OnClickConstruction() {
  // Must come before gameMode is written, or a late press would switch the mode under a load
  // already on its way.
  if (SceneLoadOnce::Busy()) return;
  gameMode = GameMode::contruct;
  SceneLoadOnce::Async(Owner(), kBattleSceneIndex);
}

}  // namespace tb
