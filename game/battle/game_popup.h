#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/battle/manager_controller.h"

namespace tb {

class Button;
class GameBoard;
class Text;

// The battle's popup layer: pause, the revival video offer, game over and victory, one
// panel at a time inside a container that pops in on every show. The layer's visibility
// is its object's active state.
//
// While the layer is shown the battle's steering and fire controls take no input (they
// ask the controller's BattlePopupShowing), and the buttons in LockWhileShown are not interactable:
// the battle's pause button is one, since pausing over the game-over panel would replace it and
// leave the player with no way on. The sound button stays usable.
class GamePopup : public Behaviour {
 public:
  Handle<GameObject> GameoverPopup;
  Handle<GameObject> WinPopup;
  Handle<GameObject> VideoAdsPopup;
  Handle<GameObject> PausePopup;
  Handle<GameObject> ContainPopup;
  Handle<GameObject> CurrentPopup;
  std::vector<Handle<Button>> LockWhileShown;
  // Filled when the end panels open: the score with the best beside it, and on a loss why.
  Handle<Text> GameoverScore;
  Handle<Text> GameoverReason;
  Handle<Text> WinScore;
  // The result board's tally inside each end panel, started as the panel opens.
  Handle<GameBoard> GameoverTally;
  Handle<GameBoard> WinTally;

  // How long the container takes to pop in, in real time.
  static constexpr float kPopInSeconds = 0.2f;

  void ShowPopup(GameObject& popup);
  void ShowPause();
  // The revival offer. With an ad network it offers a video; without one it offers the
  // life itself, plainly.
  void ShowVideo();
  // Whether the tank's last life may be followed by the revival offer: once per run of
  // battles, and with a network only when it has a video ready.
  static bool RevivalOffered();
  void ShowGameover();
  void ShowWin();
  void HidePoupup();
  // Whether any panel is up (the battle's controls take no input then).
  bool IsShowing() const;

  void ButtonRateClick();
  void OnButtonSelectBattleClick();
  void OnButtonRestartClick();
  void OnButtonResumeClick();
  void OnButtonNextClick();
  void OnButtonVideoClick();
  void OnButtonCancelClick();
  // The ad layer's answer to the video button: whether the video was watched to the end.
  void OnVideoDone(bool done);
  // Escape and the back button on a panel: what its way out is (resume the pause, decline
  // the revival); the end panels are left to their own buttons. False when it did nothing.
  bool Back();

  // What the game-over panel says of a loss.
  static std::string_view LossText(ManagerController::LossReason why);
  // "SCORE n   BEST m" for the play mode's stored best.
  static std::string ResultLine();

  void VisitRefs(RefVisitor& v) override;

 private:
  void SetShown(bool shown);
  // The end of a battle lost because the revival was declined or cancelled: what
  // GameOver does, without its delay (which would open a second panel).
  void EndBattleLost();
  // Runs `then` on this popup once the interstitial has closed, if it still exists.
  void AfterInterstitial(void (GamePopup::*then)());
  void OpenGameover();
  void OpenWin();
};

}  // namespace tb
