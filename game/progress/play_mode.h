#pragma once

namespace tb {

// One or two tanks defend the castle; with two, player two may be the built-in bot. The
// main menu's choice is kept in the preferences, so it holds for every battle until the
// player picks again, and a recording (which carries the preferences) replays in its mode.
struct PlayMode {
  int players = 1;
  bool botPartner = false;

  bool TwoPlayers() const { return players == 2; }
  // The stored choice.
  static PlayMode Stored();
  static void Store(PlayMode mode);
};

}  // namespace tb
