#pragma once

#include "engine/input/input_state.h"
#include "game/combat/move_direction.h"

namespace tb {

// Which keys and gamepad drive which tank. In a one-player battle the tank answers to
// both key sets and every gamepad. In a two-player battle player one (0) has W A S D and
// Space and the first gamepad, player two (1) the arrow keys and Enter and the second.
struct KeySet {
  Key up, down, left, right, fire;
  Key For(MoveDirection d) const;
};

class PlayerKeys {
 public:
  static constexpr KeySet kPlayerOne{Key::W, Key::S, Key::A, Key::D, Key::Space};
  static constexpr KeySet kPlayerTwo{Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter};

  // `twoPlayers`: the battle's mode; `player`: 0 or 1.
  static bool Held(bool twoPlayers, int player, MoveDirection d);
  static bool FireDownInStep(bool twoPlayers, int player);
  static bool FireHeld(bool twoPlayers, int player);
  // The held way of `player`, Up before Down before Left before Right; Stand for none.
  static MoveDirection HeldWay(bool twoPlayers, int player);
  static const KeySet& Of(int player) { return player == 1 ? kPlayerTwo : kPlayerOne; }
};

}  // namespace tb
