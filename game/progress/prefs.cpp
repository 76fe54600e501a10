/*
 * Reads and writes the game's preferences through the PreferenceStore a Prefs points to. Bounded
 * getters go through GetInRange, which settles an outside value for the caller without writing it
 * back; flags and strings are returned as stored. Setters do no range check, so the ranges hold on
 * the reading side. KeepProgress stands apart: it touches no store and picks between two values of
 * one key.
 */
#include "game/progress/prefs.h"

#include <limits>

#include "engine/log/log.h"
#include "engine/storage/app_storage.h"

namespace tb {

Prefs Prefs::Current() {
  return Prefs(AppStorage::Current().Prefs());
}

int Prefs::Get(const PrefKey& key) const {
  return _store->GetInt(key.name, key.defaultInt);
}

void Prefs::Set(const PrefKey& key, int value) {
  _store->SetInt(key.name, value);
}

// Prefers the default over the nearest end. With 120 in 1..99, a default of 3 gives 3, while a
// default of 0 lies outside too and gives 99.
int Prefs::KeepInRange(const PrefKey& key, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return value;
  int kept = key.defaultInt >= lo && key.defaultInt <= hi ? key.defaultInt : value < lo ? lo : hi;
  Log::Error("preference \"" + std::string(key.name) + "\" = " + std::to_string(value) +
             " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; read as " +
             std::to_string(kept));
  return kept;
}

// Get already supplies the default for an absent key, so a default outside the range also lands
// here: 0 in 1..4 becomes 1 without a log line. An outside value that really is stored goes to
// KeepInRange, which logs it.
int Prefs::GetInRange(const PrefKey& key, int lo, int hi) const {
  int value = Get(key);
  if (value >= lo && value <= hi) return value;
  // An absent key's default is no stored fault; keep it quietly.
  if (!_store->HasKey(key.name)) return value < lo ? lo : hi;
  return KeepInRange(key, value, lo, hi);
}

int Prefs::GetState() const {
  return GetInRange(PrefKeys::State, kMinState, kMaxState);
}

void Prefs::SetState(int level) {
  Set(PrefKeys::State, level);
}

// Each level has its own key, but all share the default of the UnlockLevel entry.
int Prefs::GetUnlockLevel(int n) const {
  return _store->GetInt(PrefKeys::UnlockLevelKey(n), PrefKeys::UnlockLevel.defaultInt);
}

void Prefs::SetUnlockLevel(int n, int value) {
  _store->SetInt(PrefKeys::UnlockLevelKey(n), value);
}

int Prefs::GetCurrentLevel() const {
  return GetInRange(PrefKeys::CurrentLevel, kMinTankLevel, kMaxTankLevel);
}

int Prefs::GetPlayers() const {
  return GetInRange(PrefKeys::Players, 1, 2);
}

// Player 1 uses Keys2 and any other number Keys1; SetKeys must keep the same mapping.
std::string Prefs::GetKeys(int player) const {
  return _store->GetString((player == 1 ? PrefKeys::Keys2 : PrefKeys::Keys1).name);
}

void Prefs::SetKeys(int player, std::string_view keys) {
  _store->SetString((player == 1 ? PrefKeys::Keys2 : PrefKeys::Keys1).name, keys);
}

int Prefs::GetVolume() const {
  return GetInRange(PrefKeys::Volume, 0, kMaxVolume);
}

int Prefs::GetCurrentLift2() const {
  return GetInRange(PrefKeys::CurrentLift2, kMinLift, kMaxLift);
}

int Prefs::GetCurrentLevel2() const {
  return GetInRange(PrefKeys::CurrentLevel2, kMinTankLevel, kMaxTankLevel);
}

int Prefs::GetCurrentLift() const {
  return GetInRange(PrefKeys::CurrentLift, kMinLift, kMaxLift);
}

// The upper end is the largest int, so only a negative score is out of range.
int Prefs::GetScore(const PrefKey& key) const {
  return GetInRange(key, 0, std::numeric_limits<int>::max());
}

int Prefs::GetJoytick() const {
  return GetInRange(PrefKeys::Joytick, kMinJoytick, kMaxJoytick);
}

int Prefs::GetStickMode() const {
  // Asked first because GetInRange on an absent key would give StickMode's default, not the
  // Joytick value.
  if (!_store->HasKey(PrefKeys::StickMode.name)) return GetJoytick();
  return GetInRange(PrefKeys::StickMode, kMinJoytick, kMaxJoytick);
}

std::string Prefs::GetMoreGame() const {
  return _store->GetString(PrefKeys::moregame.name);
}

void Prefs::SetMoreGame(std::string_view list) {
  _store->SetString(PrefKeys::moregame.name, list);
}

bool Prefs::HasShowUpdatePopupTime() const {
  return _store->HasKey(PrefKeys::SHOW_UPDATEPOPUP_TIME.name);
}

void Prefs::DeleteShowUpdatePopupTime() {
  _store->DeleteKey(PrefKeys::SHOW_UPDATEPOPUP_TIME.name);
}

// With 500 on disk and 300 from this run, a progress key keeps 500; a tie keeps this run's value.
PreferenceStore::Value Prefs::KeepProgress(std::string_view key,
                                           const PreferenceStore::Value& onDisk,
                                           const PreferenceStore::Value& thisRun) {
  const bool progress = key == PrefKeys::HighScore.name || key == PrefKeys::HighScorePlayer.name ||
                        key == PrefKeys::HiScore.name ||
                        key.starts_with(PrefKeys::UnlockLevel.name);
  // get_if gives null when the value holds another type, so a key whose two values are not both
  // ints keeps this run's.
  const int* disk = std::get_if<int>(&onDisk);
  const int* run = std::get_if<int>(&thisRun);
  if (progress && disk && run && *disk > *run) return onDisk;
  return thisRun;
}

}  // namespace tb
