#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tb {

// How the game asks the run to end, and what the menu should tell the player when a
// battle could not be played. The app's frame loop polls QuitStatus after every frame.
class RunControl {
 public:
  // Ends the run after the current frame with `status` (0 normal, 1 runtime error);
  // `reason` is printed when the status is not 0. A later request keeps the first status.
  static void RequestQuit(int status, std::string_view reason = {});
  static std::optional<int> QuitStatus();
  static const std::string& QuitReason();

  // A battle that cannot be played (its map was refused) quits the run with status 1
  // instead of returning to the menu: set for headless runs, where nobody reads the menu.
  static bool QuitOnRefusedBattle();
  static void SetQuitOnRefusedBattle(bool quit);

  // Levels whose map was refused this run: the level pages show them as unavailable
  // rather than offering a battle that cannot be played.
  static void NoteUnplayableLevel(int level);
  static bool IsLevelUnplayable(int level);

  // A short line for the menu scene to show once; taken (and cleared) by the menu.
  static void SetMenuNotice(std::string_view notice);
  static std::string TakeMenuNotice();
  static const std::string& MenuNotice();
};

}  // namespace tb
