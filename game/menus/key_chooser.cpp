/*
 * Rebinds one key at a time: Wait marks an action as pending, Update polls until a key goes down,
 * and _player tells the two states apart, -1 meaning idle.
 */
#include "game/menus/key_chooser.h"

#include "engine/input/input_state.h"
#include "engine/ui/text.h"

namespace tb {

void KeyChooser::OnEnable() {
  _player = -1;
  PlayerKeys::Load();
  ShowKeys();
}

void KeyChooser::Wait(int player, int action) {
  // Redrawn first, so that choosing a second action while one still waits turns the earlier "?"
  // back into its key.
  ShowKeys();
  _player = player;
  _action = action;
  if (Text* label = Labels[static_cast<size_t>(player)][static_cast<size_t>(action)].Get()) {
    label->text.assign(1, '?');
  }
}

void KeyChooser::ShowKeys() {
  for (int p = 0; p < 2; ++p) {
    for (int a = 0; a < PlayerKeys::kActions; ++a) {
      if (Text* label = Labels[static_cast<size_t>(p)][static_cast<size_t>(a)].Get()) {
        label->text = PlayerKeys::Label(PlayerKeys::Action(p, a));
      }
    }
  }
}

void KeyChooser::Update() {
  if (!Waiting()) return;
  const InputState& in = Input::State();
  for (int k = 0; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    if (!in.KeyboardKey(key) || !in.KeyDown(key)) continue;
    // Pause, like Escape, ends the wait with nothing stored.
    if (key != Key::Escape && key != Key::Pause) PlayerKeys::Choose(_player, _action, key);
    _player = -1;
    ShowKeys();
    return;
  }
}

}  // namespace tb
