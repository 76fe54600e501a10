/*
 * Counts up a finished battle's kills step by step and turns them into rows of points. Repeat is
 * the single step: `count` climbs within the enemy kind `index`, and past the last kind Finish
 * adds the power-ups and the totals. A standalone board is stepped by the repeating timer that
 * Show starts, an embedded one by Update after StartTally, and `_tallying` is set for the embedded
 * run alone. The board's buttons hand the blocks back to the pool before they load the next scene.
 */
#include "game/battle/game_board.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/frame/engine.h"
#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/ads/advertisements.h"
#include "game/battle/manager_controller.h"
#include "game/battle/tank_score_infor.h"
#include "game/combat/player.h"
#include "game/menus/scene_load_once.h"
#include "game/progress/prefs.h"
#include "game/run/sound_controller.h"

namespace tb {
namespace {

constexpr int kTallySound = 9;
constexpr int kButtonSound = 10;

void PlaySlot(int slot) {
  if (SoundController* sound = SoundController::Intance.Get()) sound->PlayerSoundEffect(slot);
}

void SetText(const Handle<Text>& text, int value) {
  if (Text* t = text.Get()) t->text = std::to_string(value);
}

// The players of the battle, player one first.
int Players(const ManagerController* c) {
  return c && c->TwoPlayers() ? 2 : 1;
}

// A missing controller or tank counts as 0 kills, so the tally still runs through its kinds.
int KillsOf(const ManagerController* c, int player, int kind) {
  const Player* tank = c ? c->PlayerAt(player) : nullptr;
  return tank ? tank->Kills[static_cast<size_t>(kind)] : 0;
}

int GiftsOf(const ManagerController* c, int player) {
  const Player* tank = c ? c->PlayerAt(player) : nullptr;
  return tank ? tank->numGiftCollect : 0;
}

void ShowRow(const Handle<TankScoreInfor>& row, int count, int points) {
  if (TankScoreInfor* r = row.Get()) {
    SetText(r->Tank, count);
    SetText(r->Score, points);
  }
}

void RecycleBoard() {
  if (ManagerController* controller = ManagerController::Instance.Get()) controller->RecyleAll();
}

}  // namespace

void GameBoard::VisitRefs(RefVisitor& v) {
  v(HiScore);
  v(PScore);
  v(State);
  v(Total);
  v(GameOver);
  v(Win);
  v(Tanks);
  v(Tanks2);
  for (auto& row : Gifts) v(row);
  for (auto& row : Totals) v(row);
  v(Panel);
}

// Takes `index` and `count` back to the first kind and empties `_points`, which Finish would
// otherwise add to a second time.
void GameBoard::Reset() {
  PlayerScore = 0;
  total = 0;
  index = 0;
  count = 0;
  _points = {};
  _quiet = false;
  for (auto* rows : {&Tanks, &Tanks2}) {
    for (const Handle<TankScoreInfor>& row : *rows) ShowRow(row, 0, 0);
  }
  for (const auto& row : Gifts) ShowRow(row, 0, 0);
  for (const auto& row : Totals) ShowRow(row, 0, 0);
  SetText(PScore, 0);
  if (Text* t = Total.Get()) t->text = "";
}

void GameBoard::StartTally() {
  Embedded = true;
  // Timers left from a standalone run would step the same counters alongside Update.
  CancelInvoke();
  Reset();
  _tallying = true;
  _wait = kFirstStep;
}

void GameBoard::Update() {
  if (!_tallying || !Embedded) return;
  const InputState& in = Input::State();
  if (in.KeyDown(Key::Space) || in.KeyDown(Key::Enter)) {
    Skip();
    return;
  }
  _wait -= Time::UnscaledDeltaTime();
  // A long frame catches up: with 0.01 s left and a frame of 0.12 s, `_wait` falls to -0.11 and
  // three steps run before it is positive again at 0.04. Repeat may end the tally midway, so the
  // flag is tested on each pass.
  while (_tallying && _wait <= 1e-4f) {
    _wait += kStep;
    Repeat();
  }
}

void GameBoard::OnPointerDown(const PointerEventData& /*data*/) {
  if (_tallying) Skip();
}

// Runs the remaining steps at once through Repeat, so the sums match a tally watched to its end;
// `_quiet` keeps those steps from sounding. The loop ends because each step raises `count` or
// `index`, or clears `_tallying`.
void GameBoard::Skip() {
  if (!_tallying) return;
  _quiet = true;
  while (_tallying) Repeat();
  _quiet = false;
}

Sequence GameBoard::Show() {
  Advertisements::Instance().ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
  co_await WaitSeconds{3};
  // Fetched after the wait, since the controller may have gone in those 3 seconds.
  ManagerController* controller = ManagerController::Instance.Get();
  if (controller && controller->GameOverAni) controller->GameOverAni->SetActive(false);
  if (Panel) Panel->SetActive(true);
  bool won = controller && controller->GameState == ManagerController::kWon;
  if (Win) Win->SetActive(won);
  if (GameOver) GameOver->SetActive(!won);
  Prefs prefs = Prefs::Current();
  if (State) State->text = "STATE " + std::to_string(prefs.GetState());
  SetText(HiScore, prefs.GetHiScore());
  total = 0;
  InvokeRepeating("Repeat", 0.5f, 0.05f, [this] { Repeat(); });
}

// One step of the tally. With 3 and 1 kills of the first kind, step one raises both rows to 1,
// steps two and three raise player one's alone, and step four adds 4 to `total` and moves to the
// next kind.
void GameBoard::Repeat() {
  ManagerController* controller = ManagerController::Instance.Get();
  if (!controller || index < 0 || index >= kKinds) {
    CancelInvoke("Repeat");
    _tallying = false;
    return;
  }
  const int players = Players(controller);
  const std::array<int, 2> kills{KillsOf(controller, 0, index),
                                 players == 2 ? KillsOf(controller, 1, index) : 0};
  const int kindCount = std::max(kills[0], kills[1]);
  Log::Info(std::to_string(kills[0] + kills[1]));
  // Kinds are worth 100, 200, 300 and 400 points a tank, in index order.
  const int points = (index + 1) * 100;
  if (count < kindCount) {
    // Tested before the increment, so the sound comes on every second tank: the first, third,
    // fifth.
    if (count % 2 == 0 && !_quiet) PlaySlot(kTallySound);
    ++count;
    for (int p = 0; p < players; ++p) {
      // The player with fewer kills keeps the last row shown and earns nothing more for this kind.
      if (count > kills[static_cast<size_t>(p)]) continue;
      const auto& rows = p == 0 ? Tanks : Tanks2;
      if (index < static_cast<int>(rows.size())) ShowRow(rows[index], count, count * points);
      PlayerScore += points;
      _points[static_cast<size_t>(p)] += points;
    }
    SetText(PScore, PlayerScore);
    return;
  }
  // A kind nobody destroyed comes straight here and costs one step.
  total += kills[0] + kills[1];
  ++index;
  count = 0;
  if (index < kKinds) return;
  Finish();
}

// Adds the power-ups after the kills: 3 of them give 1500 points to the player's column and to the
// shared `PlayerScore`. The totals row is written after that, so its points include them.
void GameBoard::Finish() {
  ManagerController* controller = ManagerController::Instance.Get();
  const int players = Players(controller);
  for (int p = 0; p < players; ++p) {
    const int gifts = GiftsOf(controller, p);
    PlayerScore += gifts * kPointsPerGift;
    _points[static_cast<size_t>(p)] += gifts * kPointsPerGift;
    ShowRow(Gifts[static_cast<size_t>(p)], gifts, gifts * kPointsPerGift);
    int tanks = 0;
    for (int kind = 0; kind < kKinds; ++kind) tanks += KillsOf(controller, p, kind);
    ShowRow(Totals[static_cast<size_t>(p)], tanks, _points[static_cast<size_t>(p)]);
  }
  // A two-player battle's best is kept apart, by the battle's own running score.
  Prefs prefs = Prefs::Current();
  if (players == 2) {
    SetText(HiScore, std::max(prefs.GetHighScore2P(), ManagerController::Score()));
  } else if (prefs.GetHiScore() < PlayerScore) {
    prefs.SetHiScore(PlayerScore);
    SetText(HiScore, PlayerScore);
  }
  CancelInvoke("Repeat");
  if (Embedded) {
    _tallying = false;
    if (!_quiet) PlaySlot(kTallySound);
    SetText(Total, total);
    return;
  }
  // The standalone board leaves half a second between the last row and the total.
  Invoke("ShowTotal", 0.5f, [this] { ShowTotal(); });
}

void GameBoard::ShowTotal() {
  Advertisements::Instance().HideBanner();
  PlaySlot(kTallySound);
  Advertisements::Instance().ShowInterstitial(WhileAlive(*this, [](GameBoard& board) {
    Time::SetTimeScale(0);
    RecycleBoard();
    SetText(board.Total, board.total);
  }));
}

// A stored state of 98 becomes 99 and loads the battle; 99 is left as it is and leads to the
// "State" scene instead.
void GameBoard::ButtonNext() {
  if (SceneLoadOnce::Busy()) return;
  RecycleBoard();
  PlaySlot(kButtonSound);
  Prefs prefs = Prefs::Current();
  int state = prefs.GetState();
  if (state > 98) {
    SceneLoadOnce::Now(Owner(), "State");
    return;
  }
  prefs.SetState(state + 1);
  SceneLoadOnce::Now(Owner(), "GameScene");
}

// The stored state stays untouched, so the battle scene loads with the same one.
void GameBoard::ButtonReplay() {
  if (SceneLoadOnce::Busy()) return;
  RecycleBoard();
  PlaySlot(kButtonSound);
  SceneLoadOnce::Now(Owner(), "GameScene");
}

void GameBoard::ButtonMenu() {
  if (SceneLoadOnce::Busy()) return;
  Advertisements::Instance().ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
  RecycleBoard();
  PlaySlot(kButtonSound);
  SceneLoadOnce::Now(Owner(), "State");
}

}  // namespace tb
