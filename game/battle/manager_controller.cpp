/*
 * Drives a battle from scene creation to its end panel and keeps the running score. Awake reads
 * the play mode and publishes Instance, Start restores saved tanks and builds the map, then
 * StartGame opens the curtain and BeginBattle sets GameState to kRunning. GameOver, LevelComplete
 * and the pause paths act only in that state, and the first two leave it before starting a delayed
 * sequence that opens the panel. LevelComplete and the next battle's Start are linked through
 * Prefs, where lives, level and gun are stored. The score sits in file-level variables, so it
 * carries over a scene load.
 */
#include "game/battle/manager_controller.h"

#include <algorithm>

#include "engine/core/while_alive.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_basics.h"
#include "game/ads/advertisements.h"
#include "game/battle/game_popup.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"
#include "game/combat/player_keys.h"
#include "game/editor/ui_draw_map.h"
#include "game/menus/scene_load_once.h"
#include "game/menus/ui_main.h"
#include "game/progress/play_mode.h"
#include "game/progress/prefs.h"
#include "game/run/run_control.h"
#include "game/run/sound_controller.h"

namespace tb {

Handle<ManagerController> ManagerController::Instance;
bool ManagerController::CanshowAds = true;
int ManagerController::NumRow = 56;
int ManagerController::NumCol = 56;

namespace {

int score = 0;
std::array<int, 2> playerScores{};

// Repeats the starting values of the statics above; a new class-wide or file-level value needs a
// line here too, or it would keep its old value through a reset.
ClassWideReset reset{[] {
  ManagerController::Instance.Reset();
  ManagerController::CanshowAds = true;
  ManagerController::NumRow = 56;
  ManagerController::NumCol = 56;
  score = 0;
  playerScores = {};
}};

constexpr int kButtonSoundSlot = 10;

void ShowBottomBanner() {
  Advertisements::Instance().ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
}

SoundController* Sound() {
  return SoundController::Intance.Get();
}

// An empty handle is passed over, so optional scene objects need no check by the caller.
void SetActive(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// ---- score ----

int ManagerController::Score() {
  return score;
}

// An index other than 1 counts as player 0, the same rule AddScore uses, so neither can reach
// outside the array.
int ManagerController::PlayerScore(int player) {
  return player == 1 ? playerScores[1] : playerScores[0];
}

// The player's share is raised before SetScore, which redraws the total. With shares 300 and 200,
// 50 points for player 1 give 300 and 250 and a total of 550.
void ManagerController::AddScore(int player, int points) {
  playerScores[player == 1 ? 1 : 0] += points;
  SetScore(score + points);
}

// The value is stored before the texts are redrawn, because ShowHighScoreText compares the stored
// best with Score(). Without a live controller the score still changes and just the drawing is
// skipped.
void ManagerController::SetScore(int value) {
  if (value == 0) playerScores = {};
  score = value;
  if (ManagerController* controller = Instance.Get()) {
    ui::SetText(controller->TxtScore.Get(), std::to_string(value));
    controller->ShowHighScoreText();
  }
}

int ManagerController::GetHighScore() {
  return Prefs::Current().GetHighScore();
}

int ManagerController::GetHighScore2() {
  return Prefs::Current().GetHighScorePlayer();
}

// Writes the running score even when it is lower than the stored best; CheckHighScore is the
// method that compares first.
void ManagerController::SetHighScore() {
  Prefs::Current().SetHighScore(Score());
}

void ManagerController::SetHighScore2() {
  Prefs::Current().SetHighScorePlayer(Score());
}

// Three bests are kept apart: two players, the player's own map, and the normal game. Two players
// is tested first, so a two-player battle on an own map counts for the two-player best. An equal
// score writes nothing.
void ManagerController::CheckHighScore() {
  Prefs prefs = Prefs::Current();
  if (TwoPlayers()) {
    if (prefs.GetHighScore2P() < Score()) prefs.SetHighScore2P(Score());
    return;
  }
  if (UIMain::gameMode == GameMode::contruct) {
    if (prefs.GetHighScorePlayer() < Score()) prefs.SetHighScorePlayer(Score());
  } else {
    if (prefs.GetHighScore() < Score()) prefs.SetHighScore(Score());
  }
}

void ManagerController::ShowHighScore() {
  ui::SetText(TxtScore.Get(), std::to_string(GetHighScore()));
}

void ManagerController::ShowScore() {}

// Chooses the stored best in the same order as CheckHighScore; the two must stay in step, or the
// column would show a different record from the one being saved. With 500 stored and a score of
// 620 it shows 620.
void ManagerController::ShowHighScoreText() {
  // The stored best only changes when a battle ends; the column shows a beaten one at once.
  const int stored = TwoPlayers()                             ? Prefs::Current().GetHighScore2P()
                     : UIMain::gameMode == GameMode::contruct ? GetHighScore2()
                                                              : GetHighScore();
  ui::SetText(TxtHighScore.Get(), std::to_string(std::max(stored, Score())));
}

// ---- creation and start ----

Player* ManagerController::PlayerAt(int index) const {
  return index == 1 ? Player2.Get() : index == 0 ? Player1.Get() : nullptr;
}

// The last check keeps a tank from being returned as its own partner if its Index does not match
// the slot it is held in.
Player* ManagerController::Partner(const Player& player) const {
  if (!TwoPlayers()) return nullptr;
  Player* other = PlayerAt(player.Index == 1 ? 0 : 1);
  return other == &player ? nullptr : other;
}

void ManagerController::ShowPlayerStatus(const Player& player) {
  const bool two = player.Index == 1;
  ui::SetText((two ? LifeView2 : LifeView).Get(), std::to_string(player.Life));
  ui::SetText((two ? LevelView2 : LevelView1).Get(), std::to_string(player.Level));
}

// Both ends are included: 4 rows by 5 columns, 20 cells.
bool ManagerController::InPlayerTwoStart(int row, int col) {
  return row >= 50 && row <= 53 && col >= 32 && col <= 36;
}

void ManagerController::Awake() {
  // Players has to be set before ShowHighScoreText below, which picks the best by TwoPlayers().
  const PlayMode mode = PlayMode::Stored();
  PlayerKeys::Load();
  Players = mode.players;
  PartnerBot = mode.botPartner;
  GameState = kWaiting;
  // A battle left from its pause panel may have stopped the clock; the curtain delay runs in game
  // time and would never end at scale 0.
  Time::SetTimeScale(1);
  Instance = this;
  BlockSize = 0.12f;
  // Half the board less half a block, so it points at the centre of a corner block. For 56 blocks
  // of 0.12 that is 3.36 - 0.06 = 3.30, giving (3.30, -3.30).
  Margin =
      Vector2(NumCol * BlockSize / 2 - BlockSize / 2, -(NumRow * BlockSize / 2 - BlockSize / 2));
  BlocksRows = NumRow;
  BlocksCols = NumCol;
  // 56 x 56 gives 3136 empty handles, dropping whatever the grid held before.
  Blocks.assign(static_cast<size_t>(BlocksRows) * BlocksCols, Handle<Block>());
  // Inside this class the plain name GamePopup means the member handle, so the type needs its tb::
  // prefix.
  if (tb::GamePopup* popup = GamePopup.Get()) popup->HidePoupup();
  ChangeSoundImg();
  ui::SetText(TxtScore.Get(), std::to_string(Score()));
  ShowHighScoreText();
}

void ManagerController::Start() {
  ShowBottomBanner();
  Prefs prefs = Prefs::Current();
  Player* player = Player1.Get();
  Player* second = TwoPlayers() ? Player2.Get() : nullptr;
  // The save flag is used up here: the tanks won in the last battle are restored once, and a later
  // start without a new win keeps the tanks' own defaults.
  if (prefs.GetSave() == 1) {
    prefs.SetSave(0);
    // The animation is refreshed after level and gun are set. A tank above level 2 also gets two
    // bullets, both its maximum and its present count.
    auto carry = [](Player& tank, int life, int level, bool gun) {
      tank.Life = life;
      tank.Level = level;
      tank.HasGun = gun;
      tank.ChangeAnimation();
      if (tank.Level > 2) {
        tank.MaxNumBullet = 2;
        tank.NumBullet = 2;
      }
    };
    if (player) {
      carry(*player, prefs.GetCurrentLift(), prefs.GetCurrentLevel(), prefs.GetHasGun() == 1);
    }
    if (second) {
      carry(*second, prefs.GetCurrentLift2(), prefs.GetCurrentLevel2(), prefs.GetHasGun2() == 1);
    }
  }
  int n = prefs.GetState();
  // A stored state of 0 is played and shown as level 1.
  if (n == 0) n = 1;
  if (Text* level = TxtLevel.Get()) level->text = std::to_string(n);
  ui::SetText(StateView.Get(), std::to_string(n));
  if (player) ui::SetText(LifeView.Get(), std::to_string(player->Life));
  if (second && player) {
    ShowPlayerStatus(*player);
    ShowPlayerStatus(*second);
  }
  // An own map starts with the editor open, no map built and spawning off; the other modes build
  // level n at once.
  if (UIMain::gameMode == GameMode::contruct) {
    SetActive(goUIDrawMap, true);
    canSpawnEnemy = false;
  } else {
    SetActive(goUIDrawMap, false);
    canSpawnEnemy = true;
    CreateMap(n);
  }
  // The waves stay off behind the curtain until BeginBattle switches them on.
  if (EnemyManager* waves = EnemyManager::Instance.Get()) waves->SetEnabled(false);
  // CreateMap may have set the error. Returning here leaves the curtain closed and GameState at
  // kWaiting, so the battle cannot be paused, won or lost.
  if (!_boardError.empty()) return;  // the battle is being left
  Invoke("StartGame", kCurtainDelay, [this] { StartGame(); });
}

void ManagerController::LeaveRefusedBattle() {
  // Nothing was built, so there is nothing to hand back; the battle cannot be played.
  if (RunControl::QuitOnRefusedBattle()) {
    RunControl::RequestQuit(1, _boardError);
    return;
  }
  RunControl::SetMenuNotice("This level could not be loaded.");
  Engine::Current().LoadScene("State");
}

bool ManagerController::PopupShowing() const {
  const tb::GamePopup* popup = GamePopup.Get();
  return popup && popup->IsShowing();
}

bool ManagerController::BattlePopupShowing() {
  const ManagerController* controller = Instance.Get();
  return controller && controller->PopupShowing();
}

// True means the offer's panel has been opened; on false nothing was shown and the caller has to
// carry on with the loss itself.
bool ManagerController::OfferRevival() {
  tb::GamePopup* popup = GamePopup.Get();
  if (!popup || !tb::GamePopup::RevivalOffered()) return false;
  popup->ShowVideo();
  return true;
}

void ManagerController::HidePopup() {
  if (tb::GamePopup* popup = GamePopup.Get()) popup->HidePoupup();
}

void ManagerController::StartGame() {
  if (SoundController* sound = Sound()) sound->PlayStartSound();
  Advertisements::Instance().HideBanner();
  if (GameObject* top = door1.Get()) {
    DoLocalMove(*top, Vector3(0, kDoor1Travel, 0), kCurtainDuration).SetRelative();
  }
  // The lower door alone carries the completion call, so BeginBattle runs once. Without that door
  // there is no tween to wait for and the battle begins immediately, even if the upper door is
  // still moving.
  if (GameObject* bottom = door2.Get()) {
    DoLocalMove(*bottom, Vector3(0, -kDoor2Travel, 0), kCurtainDuration)
        .SetRelative()
        .OnComplete(WhileAlive(*this, &ManagerController::BeginBattle));
  } else {
    BeginBattle();
  }
}

void ManagerController::BeginBattle() {
  GameState = kRunning;
  if (EnemyManager* waves = EnemyManager::Instance.Get()) waves->SetEnabled(true);
  // The level text sits on the title card, so destroying its parent removes the whole card.
  if (Text* level = TxtLevel.Get()) {
    if (GameObject* card = level->Owner().Parent()) Destroy(*card);
  }
  // Over the map editor the controls wait for its play button.
  if (!UIDrawMap::IsEditing()) ShowControls(true);
}

void ManagerController::ShowControls(bool show) {
  SetActive(ButtonJoytickObj, show);
  SetActive(ButtonFireObj, show);
}

// ---- the end of the battle ----

void ManagerController::GameOver(LossReason why) {
  if (GameState != kRunning) return;
  LostBecause = why;
  for (Player* player : {Player1.Get(), Player2.Get()}) {
    if (!player) continue;
    // A revival scheduled by a death in this very moment must not bring the tank back
    // under the game-over panel.
    player->CancelRevival();
    player->SetEnabled(false);
    player->CanAttack = false;
    // Off the board, as after a win: bullets still flying must not take lives or open the
    // revival offer of a battle that is already lost.
    player->Owner().SetActive(false);
  }
  GameState = kLost;
  SetActive(GameOverAni, true);
  StartSequence(GameOverDelay());
}

// The wait is in game time, so it stands still while the time scale is 0. The popup handle is read
// after the wait, because the layer may have gone by then.
Sequence ManagerController::GameOverDelay() {
  ShowBottomBanner();
  ShowControls(false);
  co_await WaitSeconds{kGameOverDelay};
  if (tb::GamePopup* popup = GamePopup.Get()) popup->ShowGameover();
}

void ManagerController::LevelComplete() {
  if (GameState != kRunning) return;
  Prefs prefs = Prefs::Current();
  prefs.SetUnlockLevel(prefs.GetState() + 1, 1);
  Player* player = Player1.Get();
  // Tells the next battle's Start to restore the values stored below. A tank that is out is saved
  // with 3 lives, level 1 and no gun; one with 2 lives at level 3 keeps both.
  prefs.SetSave(1);
  // A player out of lives comes back to the next battle as a fresh tank.
  const bool out = player && player->Out;
  prefs.SetCurrentLift(out ? 3 : player ? player->Life : 0);
  prefs.SetCurrentLevel(out ? 1 : player ? player->Level : 1);
  prefs.SetHasGun(!out && player && player->HasGun ? 1 : 0);
  if (Player* second = TwoPlayers() ? Player2.Get() : nullptr) {
    prefs.SetCurrentLift2(second->Out ? 3 : second->Life);
    prefs.SetCurrentLevel2(second->Out ? 1 : second->Level);
    prefs.SetHasGun2(!second->Out && second->HasGun ? 1 : 0);
  }
  // Tanks are switched off after their values have been saved, and pending revivals are cancelled
  // so that none returns under the victory panel.
  for (Player* tank : {player, Player2.Get()}) {
    if (!tank) continue;
    tank->CancelRevival();
    tank->Owner().SetActive(false);
  }
  GameState = kWon;
  StartSequence(VictoryDelay());
}

Sequence ManagerController::VictoryDelay() {
  ShowBottomBanner();
  ShowControls(false);
  co_await WaitSeconds{kVictoryDelay};
  if (tb::GamePopup* popup = GamePopup.Get()) popup->ShowWin();
}

// The reloaded scene's Awake restores the time scale and GameState, but the running score stays
// unless it is set to 0 separately.
void ManagerController::Reset() {
  Engine::Current().LoadScene("GameScene");
}

void ManagerController::Quit() {
  RunControl::RequestQuit(0);
}

// ---- buttons ----

void ManagerController::ButtonPauseClick(GameObject& /*button*/) {
  // The button is uncovered a moment before the title card goes; a pause then would open
  // its panel under the card, out of reach. There is nothing to pause before the battle.
  // Once the battle is decided (the last kill, the castle) its own panel is on its way;
  // a pause would stop the clock it waits on and stand over a finished battle.
  if (GameState != kRunning) return;
  if (SoundController* sound = Sound()) sound->PlayerSoundEffect(sound->ClickSound);
  Advertisements::Instance().ShowInterstitial(WhileAlive(*this, [](ManagerController& c) {
    // Checked again because this runs when the interstitial is done, and the battle may have been
    // decided since the click.
    if (c.GameState != kRunning) return;
    Time::SetTimeScale(0);
    if (tb::GamePopup* popup = c.GamePopup.Get()) popup->ShowPause();
    c.ChangeSoundImg();
  }));
}

void ManagerController::OnApplicationPause(bool paused) {
  // Ignores the return to the app, and a time scale of 0 means the battle is already paused. No
  // interstitial is requested on this path.
  if (!paused || GameState != kRunning || Time::TimeScale() == 0) return;
  Time::SetTimeScale(0);
  if (tb::GamePopup* popup = GamePopup.Get()) popup->ShowPause();
  ChangeSoundImg();
}

// The setting reads in reverse: non-zero means sound off. With 0, a start sound still playing is
// also stopped, so opening the pause panel cuts it short.
void ManagerController::ChangeSoundImg() {
  if (Prefs::Current().GetOnSound() != 0) {
    ui::SetPicture(ButtonSound.Get(), SoundOff);
    return;
  }
  ui::SetPicture(ButtonSound.Get(), SoundOn);
  if (SoundController* sound = Sound()) {
    if (sound->IsStartSoundPlaying()) sound->StopStartSound();
  }
}

void ManagerController::ButtonSoundClick(GameObject& /*button*/) {
  Prefs prefs = Prefs::Current();
  SoundController* sound = Sound();
  // Each request is made while the setting still reads off, so neither way clicks.
  if (prefs.GetOnSound() != 0) {
    ui::SetPicture(ButtonSound.Get(), SoundOn);
    if (sound) sound->PlayerSoundEffect(kButtonSoundSlot);
    prefs.SetOnSound(0);
  } else {
    ui::SetPicture(ButtonSound.Get(), SoundOff);
    prefs.SetOnSound(1);
    if (sound) sound->PlayerSoundEffect(sound->ClickSound);
  }
}

// This setting is reversed too: 0 shows the joystick image and non-zero hides it.
void ManagerController::ButtonJoytickClick(GameObject& button) {
  if (SoundController* sound = Sound()) sound->PlayerSoundEffect(kButtonSoundSlot);
  Prefs prefs = Prefs::Current();
  if (prefs.GetIsJoytick() != 0) {
    prefs.SetIsJoytick(0);
    ui::SetPicture(&button, JoystickOn);
    SetActive(ImgJoystick, true);
  } else {
    prefs.SetIsJoytick(1);
    ui::SetPicture(&button, JoystickOff);
    SetActive(ImgJoystick, false);
  }
}

void ManagerController::ButtonMenuClick(GameObject& /*button*/) {
  // A second press while a scene load is under way does nothing.
  if (SceneLoadOnce::Busy()) return;
  ShowBottomBanner();
  RecyleAll();
  if (SoundController* sound = Sound()) sound->PlayerSoundEffect(kButtonSoundSlot);
  // The menu can be reached from a paused battle; the next scene must not begin with a stopped
  // clock.
  Time::SetTimeScale(1);
  SceneLoadOnce::Now(Owner(), "State");
}

void ManagerController::StartMove() {
  SetActive(ImgJoystick, false);
}

void ManagerController::EndMove() {
  SetActive(ImgJoystick, true);
}

// ---- engine ----

void ManagerController::VisitRefs(RefVisitor& v) {
  v(Blocks);
  v(RocksProtect);
  v(BlockTemplate);
  v(GameMap);
  v(GiftObject);
  v(Player1);
  v(Player2);
  v(Reviving);
  v(LifeView2);
  v(LevelView1);
  v(LevelView2);
  v(TxtScore);
  v(TxtHighScore);
  v(TxtLevel);
  v(StateView);
  v(LifeView);
  v(GamePopup);
  v(ButtonJoytickObj);
  v(ButtonFireObj);
  v(ImgJoystick);
  v(ButtonSound);
  v(GameOverAni);
  v(door1);
  v(door2);
  v(goUIDrawMap);
  v(ScoreTemplate);
  v(BulletTemplate);
  v(InitTankTemplate);
  v(BuzzEffect);
  v(BuzzEffect2);
  v(EnemyIcons);
}

void ManagerController::OnDestroy() {
  // A newer controller may already have put itself in Instance; the old one must not clear that.
  if (Instance.Get() == this) Instance.Reset();
}

}  // namespace tb
