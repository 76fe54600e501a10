#include "game/menus/item_level.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/battle/manager_controller.h"
#include "game/menus/scene_load_once.h"
#include "game/progress/prefs.h"
#include "game/run/sound_controller.h"

namespace tb {

Button* ItemLevel::OwnButton() const {
  return Owner().GetComponent<Button>();
}

void ItemLevel::SetLevel(int n) {
  Level = n;
  if (Text* label = TxtLevel.Get()) {
    // Built by appending: g++ 12 at -O3 misreads "#" + a temporary string as an
    // overlapping copy (-Wrestrict).
    std::string text(1, '#');
    text += std::to_string(n);
    label->text = std::move(text);
  }
  Button* button = OwnButton();
  if (!button || _wired) return;
  _wired = true;
  ui::ListenWhileAlive(button->onClick, *this, &ItemLevel::LevelClick);
}

void ItemLevel::SetOpen(bool open) {
  if (Button* button = OwnButton()) button->SetInteractable(open);
  const std::string& face = open ? PictureOpen : PictureLocked;
  if (UiImage* image = Owner().GetComponent<UiImage>(); image && !face.empty())
    image->picture = face;
}

void ItemLevel::LevelClick() {
  if (SceneLoadOnce::Busy()) return;
  ManagerController::SetScore(0);
  Prefs prefs = Prefs::Current();
  prefs.SetState(Level);
  if (!SceneLoadOnce::Async(Owner(), "GameScene")) return;
  if (prefs.IsSoundOn()) {
    if (SoundController* sound = SoundController::Intance.Get()) sound->PlayStartSound();
  }
}

}  // namespace tb
