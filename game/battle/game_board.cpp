#include "game/battle/game_board.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/frame/engine.h"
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
  v(Panel);
}

Sequence GameBoard::Show() {
  Advertisements::Instance().ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
  co_await WaitSeconds{3};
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

void GameBoard::Repeat() {
  ManagerController* controller = ManagerController::Instance.Get();
  if (!controller || index < 0 || index >= kKinds) {
    CancelInvoke("Repeat");
    return;
  }
  const int kindCount = controller->Scores[index];
  Log::Info(std::to_string(kindCount));
  const int points = (index + 1) * 100;
  TankScoreInfor* row = index < static_cast<int>(Tanks.size()) ? Tanks[index].Get() : nullptr;
  if (count < kindCount) {
    if (count % 2 == 0) PlaySlot(kTallySound);
    ++count;
    if (row) SetText(row->Tank, count);
    PlayerScore += points;
    SetText(PScore, PlayerScore);
    if (row) SetText(row->Score, count * points);
    return;
  }
  total += kindCount;
  ++index;
  count = 0;
  if (index < kKinds) return;
  if (Player* tank = controller->Player1.Get())
    PlayerScore += tank->numGiftCollect * kPointsPerGift;
  Prefs prefs = Prefs::Current();
  if (prefs.GetHiScore() < PlayerScore) {
    prefs.SetHiScore(PlayerScore);
    SetText(HiScore, PlayerScore);
  }
  Invoke("ShowTotal", 0.5f, [this] { ShowTotal(); });
  CancelInvoke("Repeat");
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
