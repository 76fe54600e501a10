#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tb {

enum class PrefType { Int, String, Any };

// One key of the preference store: its name (case-sensitive), what it holds, and what
// reading it gives while it is absent.
struct PrefKey {
  std::string_view name;
  PrefType type;
  int defaultInt;
};

// Every key the game keeps in the preference store, and the only place any key is
// spelled; everything else reaches the store through Prefs.
struct PrefKeys {
  // The level being played or to be played next: 1 to 99, 0 before the first choice.
  static constexpr PrefKey State{"State", PrefType::Int, 0};
  // A prefix: "UnlockLevel" + n (decimal, no leading zeros) is 1 when level n is open.
  static constexpr PrefKey UnlockLevel{"UnlockLevel", PrefType::Int, 0};
  // 1: the tank values below are carried into the next battle.
  static constexpr PrefKey Save{"Save", PrefType::Int, 0};
  static constexpr PrefKey CurrentLift{"CurrentLift", PrefType::Int, 0};
  static constexpr PrefKey CurrentLevel{"CurrentLevel", PrefType::Int, 0};
  static constexpr PrefKey HasGun{"HasGun", PrefType::Int, 0};
  // Three different bests: level mode, the player's own map, and the result board.
  static constexpr PrefKey HighScore{"HighScore", PrefType::Int, 0};
  static constexpr PrefKey HighScorePlayer{"HighScorePlayer", PrefType::Int, 0};
  static constexpr PrefKey HiScore{"HiScore", PrefType::Int, 0};
  // A mute flag despite its name: 0 means sound on.
  static constexpr PrefKey OnSound{"OnSound", PrefType::Int, 0};
  // 1: the joystick picture is hidden.
  static constexpr PrefKey IsJoytick{"IsJoytick", PrefType::Int, 0};
  // The joystick mode a build or an outside tool sets; nothing in the game writes it.
  static constexpr PrefKey Joytick{"Joytick", PrefType::Int, 2};
  // The joystick mode the player picked on the pause panel; absent until one is picked,
  // when "Joytick" decides.
  static constexpr PrefKey StickMode{"StickMode", PrefType::Int, 2};
  // The play mode the main menu chose: 1 or 2 players, and whether player two is the bot.
  static constexpr PrefKey Players{"Players", PrefType::Int, 1};
  static constexpr PrefKey PartnerBot{"PartnerBot", PrefType::Int, 0};
  // Player two's carried tank, beside player one's ("Save" covers both).
  static constexpr PrefKey CurrentLift2{"CurrentLift2", PrefType::Int, 0};
  static constexpr PrefKey CurrentLevel2{"CurrentLevel2", PrefType::Int, 0};
  static constexpr PrefKey HasGun2{"HasGun2", PrefType::Int, 0};
  // The best of two-player battles, kept apart from the one-player best.
  static constexpr PrefKey HighScore2P{"HighScore2P", PrefType::Int, 0};
  // The sound's volume in steps of a tenth, 0 to 10 ("OnSound" still mutes it).
  static constexpr PrefKey Volume{"Volume", PrefType::Int, 10};
  // The players' own keys, chosen in Settings: five key names (up, down, left, right,
  // fire), as recordings name them; absent or broken, the defaults.
  static constexpr PrefKey Keys1{"Keys1", PrefType::String, 0};
  static constexpr PrefKey Keys2{"Keys2", PrefType::String, 0};
  // The last downloaded cross-promotion list.
  static constexpr PrefKey moregame{"moregame", PrefType::String, 0};
  // Marker of a pending update prompt: only tested and deleted.
  static constexpr PrefKey SHOW_UPDATEPOPUP_TIME{"SHOW_UPDATEPOPUP_TIME", PrefType::Any, 0};

  static constexpr std::array<PrefKey, 24> All = {
      State,         UnlockLevel,     Save,
      CurrentLift,   CurrentLevel,    HasGun,
      HighScore,     HighScorePlayer, HiScore,
      OnSound,       IsJoytick,       Joytick,
      StickMode,     moregame,        SHOW_UPDATEPOPUP_TIME,
      Players,       PartnerBot,      CurrentLift2,
      CurrentLevel2, HasGun2,         HighScore2P,
      Volume,        Keys1,           Keys2,
  };

  // "UnlockLevel" + n.
  static std::string UnlockLevelKey(int n);
};

}  // namespace tb
