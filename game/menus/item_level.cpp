/*
 * Runs one level button, from its number and look to what a tap does. SetLevel labels it and hooks
 * up the click, and SetOpen decides which path a tap takes. On an open, playable level the Button
 * calls LevelClick, which stores the level and loads the battle scene; on a locked one
 * OnPointerClick calls LockedClick. An open but unplayable level takes neither path.
 */
#include "game/menus/item_level.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/battle/manager_controller.h"
#include "game/menus/scene_load_once.h"
#include "game/progress/prefs.h"
#include "game/run/sound_controller.h"

namespace tb {
namespace {

constexpr int kButtonSound = 10;
constexpr float kUnplayableAlpha = 0.35f;

}  // namespace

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
  // A second call changes the number and label but adds no second listener, which would run
  // LevelClick twice for one press.
  if (!button || _wired) return;
  _wired = true;
  ui::ListenWhileAlive(button->onClick, *this, &ItemLevel::LevelClick);
}

void ItemLevel::SetOpen(bool open, bool playable) {
  _open = open;
  if (Button* button = OwnButton()) button->SetInteractable(open && playable);
  const std::string& face = open ? PictureOpen : PictureLocked;
  UiImage* image = Owner().GetComponent<UiImage>();
  if (image && !face.empty()) image->picture = face;
  const float alpha = playable ? 1.0f : kUnplayableAlpha;
  if (image) image->color.a = alpha;
  if (Text* label = TxtLevel.Get()) label->color.a = alpha;
}

std::string ItemLevel::LockedHint(int level) {
  return "LEVEL " + std::to_string(level) + " OPENS WHEN LEVEL " + std::to_string(level - 1) +
         " IS WON";
}

void ItemLevel::OnPointerClick(const PointerEventData& /*data*/) {
  // The button takes no clicks while locked; this is the answer it would not give.
  if (!_open && IsActiveAndEnabled()) LockedClick();
}

void ItemLevel::LockedClick() {
  if (Text* hint = TxtHint.Get()) {
    hint->text = LockedHint(Level);
    hint->Owner().SetActive(true);
  }
  if (SoundController* sound = SoundController::Intance.Get()) {
    sound->PlayerSoundEffect(kButtonSound);
  }
  GameObject& face = Owner();
  // A quick second tap can land in mid-bump, so the old tween is dropped and the size reset before
  // a new one starts.
  KillTweens(face);
  face.SetLocalScale({1, 1, 1});
  // Two yoyo loops go up to 1.12 and back to 1, 0.16 seconds in all, in unscaled time.
  DoScale(face, {kBumpScale, kBumpScale, 1}, kBumpSeconds)
      .SetLoops(2, LoopType::Yoyo)
      .SetUnscaled();
}

void ItemLevel::LevelClick() {
  // Checked before the score and level are written, so a tap during a load changes neither.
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
