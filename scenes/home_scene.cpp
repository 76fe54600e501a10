/*
 * Builds the start screen: a fitted canvas whose root carries HomeMenu, with a backdrop, a logo
 * and one Play button whose click goes to HomeMenu::ButtonPlayClick.
 */
#include "art/art_names.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_factory.h"
#include "game/menus/home_menu.h"
#include "game/screen/canvas_follow_device.h"
#include "scenes/menu_scenes.h"
#include "scenes/scene_list.h"

namespace tb {

void BuildHomeScene() {
  using namespace ui;
  BuildSoundController();
  BuildSaveNotice();
  Canvas& canvas = CreateFittedCanvas("Canvas");
  GameObject& root = canvas.Owner();
  HomeMenu& home = root.AddComponent<HomeMenu>();
  // Added first because later siblings are drawn over earlier ones; placed after the logo or the
  // button, it would cover them.
  AddImage(root, "Backdrop", Fill(), art::kBackdrop);
  AddImage(root, "Logo", At({0.5f, 0.5f}, {0, 130}, {640, 240}), art::kTitleLogo);
  Button& play = AddButton(root, "Play", At({0.5f, 0.5f}, {0, -120}, {336, 96}), art::kButtonWide,
                           art::kButtonWidePressed, "PLAY", 40);
  ui::ListenWhileAlive(play.onClick, home, &HomeMenu::ButtonPlayClick);
}

}  // namespace tb
