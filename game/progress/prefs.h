#pragma once

#include <string>
#include <string_view>

#include "engine/storage/preference_store.h"
#include "game/progress/pref_keys.h"

namespace tb {

// Typed access to the game's keys (PrefKeys). Values that index tables or pick a mode
// are kept to their range on reading, so an edited or old store cannot reach past a
// table: a stored value outside it is logged and reads as the key's default when that
// lies in the range, else as the nearest end.
class Prefs {
 public:
  // Level numbers as "State" holds them: 0 (nothing chosen yet) to 99.
  static constexpr int kMinState = 0;
  static constexpr int kMaxState = 99;
  static constexpr int kMinTankLevel = 1;
  static constexpr int kMaxTankLevel = 4;
  static constexpr int kMinJoytick = 0;
  static constexpr int kMaxJoytick = 3;
  // Carried lives: a won battle leaves at least one; no battle gathers more than this.
  static constexpr int kMinLift = 1;
  static constexpr int kMaxLift = 99;

  explicit Prefs(PreferenceStore& store) : _store(&store) {}
  // Over the running app's store.
  static Prefs Current();

  int GetState() const;
  void SetState(int level);

  // The raw flag; a level is open exactly when it reads 1.
  int GetUnlockLevel(int n) const;
  bool IsLevelUnlocked(int n) const { return GetUnlockLevel(n) == 1; }
  void SetUnlockLevel(int n, int value);

  int GetSave() const { return Get(PrefKeys::Save); }
  void SetSave(int value) { Set(PrefKeys::Save, value); }
  // The carried lives, 1 to 99.
  int GetCurrentLift() const;
  void SetCurrentLift(int lives) { Set(PrefKeys::CurrentLift, lives); }
  // The carried tank level, 1 to 4.
  int GetCurrentLevel() const;
  void SetCurrentLevel(int level) { Set(PrefKeys::CurrentLevel, level); }
  int GetHasGun() const { return Get(PrefKeys::HasGun); }
  void SetHasGun(int value) { Set(PrefKeys::HasGun, value); }

  // 1 or 2.
  int GetPlayers() const;
  void SetPlayers(int players) { Set(PrefKeys::Players, players); }
  int GetPartnerBot() const { return Get(PrefKeys::PartnerBot); }
  void SetPartnerBot(int value) { Set(PrefKeys::PartnerBot, value); }
  int GetCurrentLift2() const;
  void SetCurrentLift2(int lives) { Set(PrefKeys::CurrentLift2, lives); }
  int GetCurrentLevel2() const;
  void SetCurrentLevel2(int level) { Set(PrefKeys::CurrentLevel2, level); }
  int GetHasGun2() const { return Get(PrefKeys::HasGun2); }
  void SetHasGun2(int value) { Set(PrefKeys::HasGun2, value); }
  int GetHighScore2P() const { return GetScore(PrefKeys::HighScore2P); }
  void SetHighScore2P(int score) { Set(PrefKeys::HighScore2P, score); }
  // Player 0's or 1's keys as stored ("" when none are).
  std::string GetKeys(int player) const;
  void SetKeys(int player, std::string_view keys);
  static constexpr int kMaxVolume = 10;
  // 0 to 10.
  int GetVolume() const;
  void SetVolume(int volume) { Set(PrefKeys::Volume, volume); }
  // Scores are never negative.
  int GetHighScore() const { return GetScore(PrefKeys::HighScore); }
  void SetHighScore(int score) { Set(PrefKeys::HighScore, score); }
  int GetHighScorePlayer() const { return GetScore(PrefKeys::HighScorePlayer); }
  void SetHighScorePlayer(int score) { Set(PrefKeys::HighScorePlayer, score); }
  int GetHiScore() const { return GetScore(PrefKeys::HiScore); }
  void SetHiScore(int score) { Set(PrefKeys::HiScore, score); }

  int GetOnSound() const { return Get(PrefKeys::OnSound); }
  void SetOnSound(int value) { Set(PrefKeys::OnSound, value); }
  // Sound plays only while "OnSound" reads exactly 0.
  bool IsSoundOn() const { return GetOnSound() == 0; }

  int GetIsJoytick() const { return Get(PrefKeys::IsJoytick); }
  void SetIsJoytick(int value) { Set(PrefKeys::IsJoytick, value); }
  // A JoytickMode value, 0 to 3.
  int GetJoytick() const;
  void SetJoytick(int mode) { Set(PrefKeys::Joytick, mode); }
  // The mode the stick starts in: the player's own pick when there is one, else "Joytick".
  int GetStickMode() const;
  void SetStickMode(int mode) { Set(PrefKeys::StickMode, mode); }

  std::string GetMoreGame() const;
  void SetMoreGame(std::string_view list);

  bool HasShowUpdatePopupTime() const;
  void DeleteShowUpdatePopupTime();

  // Wipes every key: progress, unlocks, high scores, settings, the carried tank.
  void DeleteAll() { _store->DeleteAll(); }

  // For a store that opened late (its file was locked at start) and a key both the file
  // and this run hold: unlocks and bests keep the larger, so a run that started blind to
  // the file never takes progress back; anything else keeps this run's value.
  static PreferenceStore::Value KeepProgress(std::string_view key,
                                             const PreferenceStore::Value& onDisk,
                                             const PreferenceStore::Value& thisRun);

  // `value` of `key` kept to [lo, hi] as the class comment says; logs when it was not.
  static int KeepInRange(const PrefKey& key, int value, int lo, int hi);

 private:
  int Get(const PrefKey& key) const;
  void Set(const PrefKey& key, int value);
  int GetInRange(const PrefKey& key, int lo, int hi) const;
  int GetScore(const PrefKey& key) const;

  PreferenceStore* _store;
};

}  // namespace tb
