#include "game/menus/ui_main.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/menus/scene_load_once.h"

namespace tb {

GameMode UIMain::gameMode = GameMode::level;

namespace {
ClassWideReset reset{[] { UIMain::gameMode = GameMode::level; }};
}  // namespace

void UIMain::Awake() {
  Handle<UIMain> self(this);
  if (Button* play = btnPlay.Get()) {
    play->onClick.AddListener([self] {
      if (self) self->OnClickPlay();
    });
  }
  if (Button* construction = btnConstruction.Get()) {
    construction->onClick.AddListener([self] {
      if (self) self->OnClickConstruction();
    });
  }
}

void UIMain::OnClickPlay() {
  gameMode = GameMode::level;
  Owner().SetActive(false);
}

void UIMain::OnClickConstruction() {
  if (SceneLoadOnce::Busy()) return;
  gameMode = GameMode::contruct;
  SceneLoadOnce::Async(Owner(), kBattleSceneIndex);
}

}  // namespace tb
