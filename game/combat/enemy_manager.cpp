/*
 * Feeds a level's tanks onto the board, one entry at a time. Start reads the level number, parses
 * the wave table, works out three gates and marks special tanks. Update then opens an entry when
 * fewer than four tanks live, Spawn picks a gate and flashes it, and Init places the tank after a
 * delay or waits for the gate to clear. canSpawn stays false from Update's choice until Init has
 * finished, so one entry is settled before the next opens. Count is the position in the wave list
 * and, with Enemys empty, decides when the level is won.
 */
#include "game/combat/enemy_manager.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/storage/app_storage.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/enemy.h"
#include "game/combat/tank_claims.h"
#include "game/progress/prefs.h"

namespace tb {

Handle<EnemyManager> EnemyManager::Instance;
ClassWideReset EnemyManager::_reset{[] { EnemyManager::Instance = {}; }};

namespace {

// Empty parts are kept: "a,,b" gives three, and an empty text gives one, so the result has at
// least one part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A whole decimal number, or `fallback` (logged) when the text is not one.
int ToInt(const std::string& text, int fallback) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "3x" yields 3 without an error
  // and only the end check rejects it.
  if (error != std::errc() || end != text.data() + text.size()) {
    Log::Error("Wave entry is not a number: \"" + text + "\"");
    return fallback;
  }
  return value;
}

}  // namespace

std::vector<std::vector<TankInfor>> EnemyManager::ParseWaves(const std::string& table) {
  std::vector<std::vector<TankInfor>> waves;
  for (std::string_view list : Split(table, ';')) {
    std::vector<TankInfor>& wave = waves.emplace_back();
    for (std::string_view entry : Split(list, ',')) {
      const size_t dash = entry.find('-');
      TankInfor& t = wave.emplace_back();
      t.Tank = std::string(entry.substr(0, dash));
      if (dash != std::string_view::npos) t.Level = std::string(entry.substr(dash + 1));
    }
  }
  return waves;
}

void EnemyManager::Awake() {
  Instance = this;
}

void EnemyManager::OnDestroy() {
  if (Instance == this) Instance = {};
}

void EnemyManager::Start() {
  State = 0;
  if (AppStorage* storage = AppStorage::CurrentOrNull()) State = Prefs(storage->Prefs()).GetState();
  LevelsState = ParseWaves(MapConfig());
  if (State < 0 || State >= static_cast<int>(LevelsState.size())) {
    Log::Error("No wave list for level " + std::to_string(State) + "; using row 0");
    State = 0;
  }
  ManagerController* c = ManagerController::Instance.Get();
  const float b = c ? c->BlockSize : 0.12f;
  const Vector2 m = c ? c->Margin : Vector2{3.30f, -3.30f};
  const Vector2 half = Vector2{b, -b} * 0.5f;
  // With a block of 0.12 and a margin of (3.30, -3.30), half is (0.06, -0.06): the gates lie at x
  // -2.88, 2.88 and 0, all at y 2.88.
  LeftPos = Vector2{4 * b, -4 * b} - half - m;
  RightPos = Vector2{52 * b, -4 * b} - half - m;
  CenterPos = Vector2{28 * b, -4 * b} - half - m;
  Pos = {LeftPos, RightPos, CenterPos};
  MarkSpecials();
}

void EnemyManager::MarkSpecials() {
  std::vector<TankInfor>& wave = LevelsState[State];
  Random& random = Random::Game();
  random.Range(0, 19);  // one draw is thrown away
  const int last = static_cast<int>(wave.size()) - 1;
  int marked = 0;
  for (const TankInfor& t : wave) marked += t.IsSpecial ? 1 : 0;
  // Counting earlier marks against the wave size leaves at least one unmarked tank for each pass,
  // so the redraw loop below can end; a wave of three gets three marks.
  for (int n = 0; n < 5 && marked < static_cast<int>(wave.size()); ++n, ++marked) {
    int i = random.Range(0, last);
    while (wave[i].IsSpecial) i = random.Range(0, last);
    wave[i].IsSpecial = true;
  }
}

void EnemyManager::Update() {
  ManagerController* c = ManagerController::Instance.Get();
  if (Enemys.size() <= 3 && canSpawn && Count < max && c && c->canSpawnEnemy) {
    canSpawn = false;
    Spawn();
  }
}

void EnemyManager::Spawn() {
  pos = Pos[Random::Game().Range(0, static_cast<int>(Pos.size()) - 1)];
  Announce();
}

void EnemyManager::Announce() {
  _gateWaits = 0;
  Flash();
  Invoke("Init", kEntryDelay, [this] { Init(); });
}

void EnemyManager::Flash() {
  ManagerController* c = ManagerController::Instance.Get();
  GameObject* flash = c ? c->InitTankTemplate.Get() : nullptr;
  if (flash) _flash = ObjectPool::Spawn(flash, Vector3(pos));
}

bool EnemyManager::GateTaken(Vector2 gate) const {
  ManagerController* c = ManagerController::Instance.Get();
  const float b = c ? c->BlockSize : 0.12f;
  // Tanks are two tiles wide.
  return TankClaims::Occupied(Aabb::FromCenter(gate, {2 * b, 2 * b}));
}

void EnemyManager::Init() {
  // A tank placed on another would sit inside it: the entry waits, flashing, until its gate
  // is clear. A tank that stays on the gate (the player's, parked there) sends it on to the
  // next clear gate, announced there as any entry is, so the waves never stall.
  if (GateTaken(pos)) {
    // Blocked tries up to the limit only wait; later ones look at the other gates, from the next
    // one round. Starting at index 2 of three, i of 1 and 2 test gates 0 and 1. Announce resets
    // the counter for the new gate.
    if (_gateWaits++ >= kGateWaitLimit) {
      const auto here = std::find(Pos.begin(), Pos.end(), pos);
      const size_t start = here == Pos.end() ? 0 : static_cast<size_t>(here - Pos.begin());
      for (size_t i = 1; i < Pos.size(); ++i) {
        const Vector2 other = Pos[(start + i) % Pos.size()];
        if (GateTaken(other)) continue;
        pos = other;
        Announce();
        return;
      }
    }
    const GameObject* flash = _flash.Get();
    // The pooled flash may have ended or been reused elsewhere, so its position is compared as
    // well.
    if (!flash || !flash->ActiveInHierarchy() || (flash->Position().XY() - pos).Length() > 0.01f) {
      Flash();
    }
    Invoke("Init", kGateRetry, [this] { Init(); });
    return;
  }
  // Icons go out from the end: with a max of 20, Count 0 hides icon 19 and Count 19 hides icon 0.
  const int icon = max - 1 - Count;
  if (icon >= 0 && icon < static_cast<int>(EnemysView.size())) {
    if (GameObject* view = EnemysView[icon].Get()) view->SetActive(false);
  }
  const std::vector<TankInfor>& wave = LevelsState[State];
  if (Count >= static_cast<int>(wave.size())) {
    Log::Error("Wave list of level " + std::to_string(State) + " has no entry " +
               std::to_string(Count));
    Count = max;
    canSpawn = true;
    return;
  }
  const TankInfor& e = wave[Count];
  const int kind = ToInt(e.Tank, 0);
  Enemy* tank = nullptr;
  if (kind >= 0 && kind < static_cast<int>(EnemysTemplate.size())) {
    if (GameObject* t = EnemysTemplate[kind].Get()) {
      GameObject* copy = ObjectPool::Spawn(t, Vector3(pos));
      tank = copy ? copy->GetComponent<Enemy>() : nullptr;
    }
  }
  if (tank) {
    tank->InitEnemy(ToInt(e.Level, 1), e.IsSpecial);
  } else {
    Log::Error("No enemy template for kind \"" + e.Tank + "\"");
  }
  // Counted even when no tank was made, or Update would try the same entry again without end.
  ++Count;
  if (tank) Enemys.push_back(tank);
  canSpawn = true;
}

void EnemyManager::CheckLevelComplete() {
  // Count rises only in Init, so a tank still announced at a gate keeps the level open.
  if (!Enemys.empty() || Count < max) return;
  if (ManagerController* c = ManagerController::Instance.Get()) c->LevelComplete();
}

}  // namespace tb
