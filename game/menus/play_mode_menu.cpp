/*
 * Turns presses of the three buttons into writes of the stored play mode and lights the button
 * that matches it. Pick stores first, then ShowChoice reads the store back, so the highlight shows
 * what was kept, not what was pressed.
 */
#include "game/menus/play_mode_menu.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/ui_image.h"
#include "game/progress/play_mode.h"
#include "game/run/sound_controller.h"

namespace tb {
namespace {

constexpr Color kChosen{1, 1, 1, 1};
constexpr Color kDimmed{0.45f, 0.45f, 0.5f, 1};
constexpr int kButtonSoundSlot = 10;

void Light(const Handle<Button>& button, bool chosen) {
  Button* b = button.Get();
  // A button that is unset or has no picture is skipped.
  if (UiImage* face = b ? b->Owner().GetComponent<UiImage>() : nullptr) {
    face->color = chosen ? kChosen : kDimmed;
  }
}

}  // namespace

void PlayModeMenu::Wire() {
  if (Button* one = btnOne.Get()) {
    ui::ListenWhileAlive(one->onClick, *this, [](PlayModeMenu& m) { m.Pick(1, false); });
  }
  if (Button* two = btnTwo.Get()) {
    ui::ListenWhileAlive(two->onClick, *this, [](PlayModeMenu& m) { m.Pick(2, false); });
  }
  if (Button* bot = btnBot.Get()) {
    ui::ListenWhileAlive(bot->onClick, *this, [](PlayModeMenu& m) { m.Pick(2, true); });
  }
  ShowChoice();
}

void PlayModeMenu::Pick(int players, bool bot) {
  PlayMode::Store({.players = players, .botPartner = bot});
  if (SoundController* sound = SoundController::Intance.Get()) {
    sound->PlayerSoundEffect(kButtonSoundSlot);
  }
  ShowChoice();
}

void PlayModeMenu::ShowChoice() {
  const PlayMode mode = PlayMode::Stored();
  // One button is lit at a time, because Stored reports a bot only with two players: 2 with a bot
  // gives false, false, true.
  Light(btnOne, !mode.TwoPlayers());
  Light(btnTwo, mode.TwoPlayers() && !mode.botPartner);
  Light(btnBot, mode.botPartner);
}

}  // namespace tb
