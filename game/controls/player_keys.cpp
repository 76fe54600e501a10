/*
 * Turns the state of the keyboard and gamepads into one tank's direction and fire. The battle's
 * mode picks the rule: with one player both key sets count, with two each player has one key set
 * and one gamepad slot.
 */
#include "game/controls/player_keys.h"

namespace tb {

Key KeySet::For(MoveDirection d) const {
  switch (d) {
    case MoveDirection::Up:
      return up;
    case MoveDirection::Down:
      return down;
    case MoveDirection::Left:
      return left;
    case MoveDirection::Right:
      return right;
    default:
      return fire;
  }
}

bool PlayerKeys::Held(bool twoPlayers, int player, MoveDirection d) {
  // For() gives the fire key for Stand, so without this check holding fire would read as a held
  // way.
  if (d == MoveDirection::Stand) return false;
  const InputState& in = Input::State();
  // A gamepad holds the arrows: its own slot in a two-player battle, any in one.
  const Key arrow = kPlayerTwo.For(d);
  if (!twoPlayers) return in.Key(arrow) || in.Key(kPlayerOne.For(d));
  return in.KeyboardKey(Of(player).For(d)) || in.PadKey(player, arrow);
}

bool PlayerKeys::FireDownInStep(bool twoPlayers, int player) {
  const InputState& in = Input::State();
  if (!twoPlayers) return in.KeyDownInStep(Key::Space) || in.KeyDownInStep(Key::Enter);
  // The gamepad's fire button is Space in either slot, though player two's keyboard fires with
  // Enter.
  return in.KeyboardDownInStep(Of(player).fire) || in.PadDownInStep(player, Key::Space);
}

bool PlayerKeys::FireHeld(bool twoPlayers, int player) {
  const InputState& in = Input::State();
  if (!twoPlayers) return in.Key(Key::Space) || in.Key(Key::Enter);
  return in.KeyboardKey(Of(player).fire) || in.PadKey(player, Key::Space);
}

MoveDirection PlayerKeys::HeldWay(bool twoPlayers, int player) {
  for (MoveDirection d :
       {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left, MoveDirection::Right}) {
    if (Held(twoPlayers, player, d)) return d;
  }
  return MoveDirection::Stand;
}

}  // namespace tb
