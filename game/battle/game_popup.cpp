/*
 * Runs the panels that cover a battle: pause, the revival offer, and the lost and won results.
 * ShowPopup puts one panel at a time into the shared container, and `CurrentPopup` remembers
 * which. The result panels open from the callback of an interstitial, then start their embedded
 * GameBoard tally. Declining the revival first marks the battle lost through EndBattleLost, then
 * takes the same way to the result. `ManagerController::CanshowAds` is the shared flag that lets
 * the offer be taken once, until a button that loads a scene sets it again.
 */
#include "game/battle/game_popup.h"

#include "game/battle/game_board.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/advertisements.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player.h"
#include "game/menus/scene_load_once.h"
#include "game/menus/ui_main.h"
#include "game/progress/prefs.h"
#include "game/run/sound_controller.h"
#include "game/store/app_info.h"
#include "game/store/store_settings.h"

namespace tb {
namespace {

constexpr int kButtonSound = 10;

void PlayClick() {
  if (SoundController* sound = SoundController::Intance.Get()) {
    sound->PlayerSoundEffect(sound->ClickSound);
  }
}

void PlaySlot(int slot) {
  if (SoundController* sound = SoundController::Intance.Get()) sound->PlayerSoundEffect(slot);
}

void RecycleBoard() {
  if (ManagerController* controller = ManagerController::Instance.Get()) controller->RecyleAll();
}

void AskBottomBanner() {
  Advertisements::Instance().ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
}

void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void Show(const Handle<GameObject>& object, bool shown) {
  Show(object.Get(), shown);
}

}  // namespace

void GamePopup::VisitRefs(RefVisitor& v) {
  v(GameoverPopup);
  v(WinPopup);
  v(VideoAdsPopup);
  v(PausePopup);
  v(ContainPopup);
  v(CurrentPopup);
  v(LockWhileShown);
  v(GameoverScore);
  v(GameoverReason);
  v(WinScore);
  v(GameoverTally);
  v(WinTally);
}

// Returns views of string literals, so the text outlives the call.
std::string_view GamePopup::LossText(ManagerController::LossReason why) {
  switch (why) {
    case ManagerController::LossReason::CastleFell:
      return "Your castle fell";
    case ManagerController::LossReason::OwnShotHitCastle:
      return "Your own shot hit the castle";
    case ManagerController::LossReason::OutOfTanks:
      return "Out of tanks";
    case ManagerController::LossReason::None:
      break;
  }
  return "";
}

// The best is the larger of the stored one and this score: a stored 1200 with a score of 1500
// prints BEST 1500. The map editor's mode has a high score of its own, and without a controller
// the score stands as its own best.
std::string GamePopup::ResultLine() {
  const int score = ManagerController::Score();
  int best = score;
  if (ManagerController* controller = ManagerController::Instance.Get()) {
    best = UIMain::gameMode == GameMode::contruct ? controller->GetHighScore2()
                                                  : controller->GetHighScore();
  }
  return "SCORE " + std::to_string(score) + "   BEST " + std::to_string(std::max(best, score));
}

bool GamePopup::IsShowing() const {
  return Owner().ActiveSelf();
}

// The listed buttons are the reverse of the popup: hiding it makes all of them interactable again,
// whatever they were before it opened.
void GamePopup::SetShown(bool shown) {
  Owner().SetActive(shown);
  for (const Handle<Button>& button : LockWhileShown) {
    if (Button* b = button.Get()) b->SetInteractable(!shown);
  }
}

// Swaps `popup` in as the current panel and replays the pop-in.
void GamePopup::ShowPopup(GameObject& popup) {
  if (GameObject* contain = ContainPopup.Get()) {
    // A pop-in still running would go on writing the scale that is set to 0 next.
    KillTweens(*contain);
    contain->SetLocalScale({0, 0, 1});
    // Real time: the pop-in plays while the game stands still.
    DoScale(*contain, {1, 1, 1}, kPopInSeconds).SetEase(Ease::OutBack).SetUnscaled();
  }
  SetShown(true);
  // The old panel goes off before the new one comes on, so reopening the same panel still leaves
  // it active.
  if (GameObject* current = CurrentPopup.Get()) current->SetActive(false);
  CurrentPopup = popup;
  popup.SetActive(true);
}

void GamePopup::ShowPause() {
  // A pause requested over another panel would replace it; that panel's buttons are the
  // only way on.
  if (IsShowing() && CurrentPopup && CurrentPopup != PausePopup) return;
  if (GameObject* panel = PausePopup.Get()) ShowPopup(*panel);
}

// Without an ad network the revival is offered free of any video; with one, it needs a video ready
// to play. Either way `CanshowAds` must still be set.
bool GamePopup::RevivalOffered() {
  if (!ManagerController::CanshowAds) return false;
  Advertisements& ads = Advertisements::Instance();
  return !ads.HasNetwork() || ads.IsRewardVideoAvailable();
}

// One panel serves both offers: the video button with its "Watch" part, or the plain "ButtonGoOn".
// A part the panel lacks is skipped.
void GamePopup::ShowVideo() {
  GameObject* panel = VideoAdsPopup.Get();
  if (!panel) return;
  const bool video = Advertisements::Instance().HasNetwork();
  for (const char* part : {"ButtonVideo", "Watch"}) Show(panel->FindChild(part), video);
  Show(panel->FindChild("ButtonGoOn"), !video);
  if (GameObject* offer = panel->FindChild("Offer")) {
    if (Text* text = offer->GetComponent<Text>()) {
      text->text = video ? "Watch a video to go on" : "Go on with one more tank";
    }
  }
  ShowPopup(*panel);
}

// Passes the member function on as the ad's callback, so the result panel opens from there and not
// at the moment of the call.
void GamePopup::AfterInterstitial(void (GamePopup::*then)()) {
  Advertisements::Instance().ShowInterstitial(WhileAlive(*this, then));
}

void GamePopup::ShowGameover() {
  AfterInterstitial(&GamePopup::OpenGameover);
}

void GamePopup::ShowWin() {
  AfterInterstitial(&GamePopup::OpenWin);
}

// CheckHighScore comes before ResultLine, which reads the high score. The tally is started last,
// once its panel has been switched on.
void GamePopup::OpenGameover() {
  ManagerController* controller = ManagerController::Instance.Get();
  if (controller) controller->CheckHighScore();
  if (Text* line = GameoverScore.Get()) line->text = ResultLine();
  if (Text* reason = GameoverReason.Get()) {
    reason->text = std::string(
        LossText(controller ? controller->LostBecause : ManagerController::LossReason::None));
  }
  if (GameObject* panel = GameoverPopup.Get()) ShowPopup(*panel);
  if (GameBoard* tally = GameoverTally.Get()) tally->StartTally();
}

void GamePopup::OpenWin() {
  if (ManagerController* controller = ManagerController::Instance.Get()) {
    controller->CheckHighScore();
  }
  if (Text* line = WinScore.Get()) line->text = ResultLine();
  if (GameObject* panel = WinPopup.Get()) ShowPopup(*panel);
  if (GameBoard* tally = WinTally.Get()) tally->StartTally();
}

// `CurrentPopup` keeps pointing at the last panel, so it tells what is on screen only together
// with IsShowing; ShowPause and Back test both.
void GamePopup::HidePoupup() {
  SetShown(false);
}

void GamePopup::ButtonRateClick() {
  Platform::Opener().Open(AppPageAddress(StoreSettings::Current(), AppInfo::Current().packageId));
}

// Gives up the run: the score returns to 0 and the revival offer is renewed before the "State"
// scene loads. The Busy test stands first so that a second press during a load changes nothing.
void GamePopup::OnButtonSelectBattleClick() {
  if (SceneLoadOnce::Busy()) return;
  AskBottomBanner();
  ManagerController::CanshowAds = true;
  ManagerController::SetScore(0);
  PlayClick();
  RecycleBoard();
  PlaySlot(kButtonSound);
  SceneLoadOnce::Now(Owner(), "State");
}

// Replays the stored level with the score back at 0.
void GamePopup::OnButtonRestartClick() {
  if (SceneLoadOnce::Busy()) return;
  ManagerController::CanshowAds = true;
  ManagerController::SetScore(0);
  PlayClick();
  RecycleBoard();
  PlaySlot(kButtonSound);
  SceneLoadOnce::Now(Owner(), "GameScene");
}

// The battle goes on in the same scene, so the blocks stay on the board and the score is kept.
void GamePopup::OnButtonResumeClick() {
  Advertisements::Instance().HideBanner();
  PlayClick();
  HidePoupup();
  Time::SetTimeScale(1);
}

// Unlike a restart, this leaves the score alone, so it carries over into the next level.
void GamePopup::OnButtonNextClick() {
  if (SceneLoadOnce::Busy()) return;
  ManagerController::CanshowAds = true;
  PlayClick();
  RecycleBoard();
  PlaySlot(kButtonSound);
  Prefs prefs = Prefs::Current();
  int state = prefs.GetState();
  // After the last level the campaign starts over: a "State" of 0 plays level 1.
  prefs.SetState(state > 98 ? 0 : state + 1);
  SceneLoadOnce::Now(Owner(), "GameScene");
}

void GamePopup::OnButtonVideoClick() {
  // The offer is taken once: a second finger on the button asks for nothing more.
  if (!ManagerController::CanshowAds) return;
  // Cleared before the video is requested, which also stops Back from cancelling the offer while
  // the answer is pending.
  ManagerController::CanshowAds = false;
  Time::SetTimeScale(1);
  if (!Advertisements::Instance().HasNetwork()) {
    // No network, no video to wait for: the button gives the life it offered.
    ManagerController* controller = ManagerController::Instance.Get();
    if (Player* tank = controller ? controller->Player1.Get() : nullptr) tank->CompleteVideo(true);
    return;
  }
  Advertisements::Instance().ShowRewardedVideo(WhileAlive(*this, &GamePopup::OnVideoDone));
}

// The loss is recorded first, because OpenGameover reads `LostBecause` for its reason line.
void GamePopup::OnButtonCancelClick() {
  EndBattleLost();
  ShowGameover();
}

void GamePopup::OnVideoDone(bool done) {
  // A video declined or watched is the player's choice, not a fault.
  Log::Info(std::string("callback video=") + (done ? "True" : "False"));
  ManagerController* controller = ManagerController::Instance.Get();
  if (done) {
    // The tank waiting for revival comes first; player one stands in when none is set.
    Player* tank = controller ? controller->Reviving.Get() : nullptr;
    if (!tank && controller) tank = controller->Player1.Get();
    if (tank) tank->CompleteVideo(true);
    return;
  }
  // The game over panel waits for an interstitial's callback, so the offer is taken down here and
  // doesn't stay up until then.
  HidePoupup();
  EndBattleLost();
  ShowGameover();
}

// Returns whether the key was used: it resumes from pause and declines an open offer. False leaves
// it to the caller, as on the result panels, which are left by their own buttons.
bool GamePopup::Back() {
  if (!IsShowing() || !CurrentPopup) return false;
  if (CurrentPopup == PausePopup) {
    OnButtonResumeClick();
    return true;
  }
  // Once the offer is taken, a video may be on its way; its answer decides.
  if (CurrentPopup == VideoAdsPopup && ManagerController::CanshowAds) {
    OnButtonCancelClick();
    return true;
  }
  return false;
}

// Turns a running battle into a lost one, for a declined revival.
void GamePopup::EndBattleLost() {
  ManagerController* controller = ManagerController::Instance.Get();
  // A battle already decided keeps its outcome and its reason; a castle that fell is not rewritten
  // as being out of tanks.
  if (!controller || controller->GameState != ManagerController::kRunning) return;
  controller->GameState = ManagerController::kLost;
  controller->LostBecause = ManagerController::LossReason::OutOfTanks;
  // Both tanks are stopped, whichever ran out; in a battle for one, the second handle may be
  // empty.
  for (Player* tank : {controller->Player1.Get(), controller->Player2.Get()}) {
    if (!tank) continue;
    tank->SetEnabled(false);
    tank->CanAttack = false;
    tank->Owner().SetActive(false);
  }
  Show(controller->ButtonJoytickObj, false);
  Show(controller->ButtonFireObj, false);
  Show(controller->GameOverAni, true);
}

}  // namespace tb
