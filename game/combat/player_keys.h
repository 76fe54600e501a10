#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/input/input_state.h"
#include "game/combat/move_direction.h"

namespace tb {

// One player's keys: four ways and fire.
struct KeySet {
  Key up, down, left, right, fire;
  Key For(MoveDirection d) const;
  // "W S A D Space": the recordings' key names, in the order above.
  std::string Text() const;
  bool operator==(const KeySet&) const = default;
};

// Which keys and gamepad drive which tank. In a one-player battle the tank answers to
// both players' keys and every gamepad. In a two-player battle player one (0) has its
// keys (W A S D and Space unless changed in Settings) and the first gamepad, player two
// (1) its keys (the arrows and Enter) and the second.
class PlayerKeys {
 public:
  static constexpr KeySet kPlayerOne{Key::W, Key::S, Key::A, Key::D, Key::Space};
  static constexpr KeySet kPlayerTwo{Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter};
  // The actions of a key set, in KeySet's order, and their names for the screen.
  static constexpr int kActions = 5;
  static constexpr std::array<std::string_view, kActions> kActionNames{"UP", "DOWN", "LEFT",
                                                                       "RIGHT", "FIRE"};

  // `twoPlayers`: the battle's mode; `player`: 0 or 1.
  static bool Held(bool twoPlayers, int player, MoveDirection d);
  static bool FireDownInStep(bool twoPlayers, int player);
  static bool FireHeld(bool twoPlayers, int player);
  // The held way of `player`, Up before Down before Left before Right; Stand for none.
  static MoveDirection HeldWay(bool twoPlayers, int player);

  // The keys in use: the stored ones when the store has a valid set, else the defaults.
  static const KeySet& Of(int player);
  // Reads both players' keys from the store again.
  static void Load();
  // Gives `player`'s `action` (0 to 4) the key `key` and stores both sets; a key another
  // action had (of either player) goes over to the action's old key, so no key drives two
  // things. Escape and Pause are never a player's key: false, nothing changes.
  static bool Choose(int player, int action, Key key);
  // A set from its Text, when it names five different keys a player may have.
  static bool Parse(std::string_view text, KeySet& out);
  // The key of `player`'s `action`.
  static Key Action(int player, int action);
  // A key's name as the screen shows it ("SPACE", "UP", "W").
  static std::string Label(Key key);
};

}  // namespace tb
