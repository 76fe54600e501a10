/*
 * Drives the battle's popup layer through its pause, revival offer, win and game-over panels,
 * mostly by tapping the buttons on the screen. The fixture builds the battle UI, and its helpers
 * let the pop-in end before a tap and compare which panels are active. Tests that call
 * UseSponsorAds get a video clip or an interstitial card to sit through or close; in the others no
 * ad comes between a click and its result. Score, revival flag and time scale are static state
 * that outlives a panel, so many tests check what a button leaves in them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/recording_address_opener.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/sponsor_ads.h"
#include "game/battle/game_board.h"
#include "game/store/app_info.h"
#include "tests/support/battle_ui_fixture.h"
#include "tests/support/sponsor_ads_fixture.h"

namespace tb {
namespace {

using testing::ShownAd;
using testing::UseSponsorAds;

class PopupTest : public testing::BattleUiTest {
 protected:
  PopupTest() {
    Build();
    contain = popup->ContainPopup.Get();
  }

  // Lets the pop-in settle so that taps land on the panel's buttons.
  void Settle() { engine.RunFrames(13); }
  // Finds any named child, not just buttons: the tests also fetch "Watch" and "Offer" through it.
  GameObject& PanelButton(const Handle<GameObject>& panel, const char* name) {
    GameObject* button = panel->FindChild(name);
    EXPECT_NE(button, nullptr) << name;
    return *button;
  }
  // Reads each panel's own active flag, so a panel still counts while the whole layer is hidden.
  // Comparing the result with a one-element list proves both that the wanted panel is up and that
  // the other three are not.
  std::vector<const GameObject*> ShownPanels() const {
    std::vector<const GameObject*> shown;
    for (auto* panel :
         {&popup->PausePopup, &popup->VideoAdsPopup, &popup->GameoverPopup, &popup->WinPopup}) {
      if ((*panel)->ActiveSelf()) shown.push_back(panel->Get());
    }
    return shown;
  }
  // What KillPlayer leaves when the last life goes and a video may be offered.
  void OfferRevival() {
    // The offer opens with game time stopped. Settle still works then, because the pop-in runs on
    // real time.
    Time::SetTimeScale(0);
    popup->ShowVideo();
    Settle();
  }
  // A loss has to show in the controller's state, the tank, the on-screen controls and the popup
  // layer together. The check only reads, so a test can repeat it to prove that nothing changed in
  // between.
  void ExpectBattleLost() {
    EXPECT_EQ(controller->GameState, ManagerController::kLost);
    EXPECT_FALSE(tank->IsEnabled());
    EXPECT_FALSE(tank->CanAttack);
    EXPECT_FALSE(tank->Owner().ActiveSelf());
    EXPECT_FALSE(controller->ButtonJoytickObj->ActiveSelf());
    EXPECT_FALSE(controller->ButtonFireObj->ActiveSelf());
    EXPECT_TRUE(controller->GameOverAni->ActiveSelf());
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(ShownPanels(), std::vector<const GameObject*>{popup->GameoverPopup.Get()});
  }

  GameObject* contain = nullptr;
};

TEST_F(PopupTest, StartsHiddenWithItsFourPanels) {
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_FALSE(ManagerController::BattlePopupShowing());
  EXPECT_TRUE(ShownPanels().empty());
  EXPECT_EQ(controller->GamePopup.Get(), popup);
}

TEST_F(PopupTest, PausePopsInOnRealTimeWhileGameTimeStandsStill) {
  Time::SetTimeScale(0);
  // Kept to prove at the end that the animation used no game time at all.
  float gameTime = Time::GameTime();
  popup->ShowPause();
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_EQ(popup->CurrentPopup.Get(), popup->PausePopup.Get());
  EXPECT_EQ(contain->LocalScale().x, 0);
  float peak = 0;
  int frames = 0;
  // The overshoot passes through 1 on its way up, so only a scale of exactly 1 counts as finished.
  // The limit of 60 frames turns an animation that never ends into a failed expectation instead of
  // a hang.
  while (contain->LocalScale().x != 1 && frames < 60) {
    engine.Frame();
    ++frames;
    peak = std::max(peak, contain->LocalScale().x);
  }
  EXPECT_EQ(frames, 12);  // 0.2 s of 1/60 s frames
  EXPECT_GT(peak, 1.0f);  // the out-back overshoot
  EXPECT_EQ(contain->LocalScale().y, 1);
  EXPECT_EQ(Time::GameTime(), gameTime);

  // Resume hides the layer and lets time run again.
  Settle();
  TapObject(PanelButton(popup->PausePopup, "ButtonResume"));
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(PopupTest, OnePanelAtATimeAndTheLastStaysCurrentWhileHidden) {
  popup->ShowPause();
  popup->HidePoupup();
  EXPECT_FALSE(popup->IsShowing());
  // Hiding switches off the layer alone. The panel keeps its active flag and stays current, so the
  // next panel to open has to switch it off.
  EXPECT_EQ(popup->CurrentPopup.Get(), popup->PausePopup.Get());
  EXPECT_TRUE(popup->PausePopup->ActiveSelf());

  popup->ShowWin();  // the ad layer shows nothing here, so the panel follows at once
  EXPECT_EQ(ShownPanels(), std::vector<const GameObject*>{popup->WinPopup.Get()});
  EXPECT_EQ(popup->CurrentPopup.Get(), popup->WinPopup.Get());
}

TEST_F(PopupTest, PauseWaitsWhileAPanelIsUpButSoundStaysUsable) {
  GameObject& pause = *canvas->Owner().FindChild("ButtonPause");
  GameObject& sound = *canvas->Owner().FindChild("ButtonSound");
  popup->ShowGameover();
  Settle();
  // Both buttons belong to the canvas, not to a panel, and the raised panel must block just this
  // one.
  TapObject(pause);
  TapObject(sound);
  EXPECT_EQ(pauseClicks, 0);
  EXPECT_EQ(soundClicks, 1);
  // Asked anyway (a pause already on its way), the pause panel does not replace it.
  popup->ShowPause();
  EXPECT_EQ(ShownPanels(), std::vector<const GameObject*>{popup->GameoverPopup.Get()});

  popup->HidePoupup();
  TapObject(pause);
  EXPECT_EQ(pauseClicks, 1);
  popup->ShowPause();
  EXPECT_EQ(ShownPanels(), std::vector<const GameObject*>{popup->PausePopup.Get()});
  popup->ShowPause();  // again over itself: still the pause panel
  EXPECT_EQ(popup->CurrentPopup.Get(), popup->PausePopup.Get());
}

TEST_F(PopupTest, DeclinedVideoEndsTheBattleAndAnInterstitialPrecedesTheGameoverPanel) {
  UseSponsorAds();
  OfferRevival();
  TapObject(PanelButton(popup->VideoAdsPopup, "ButtonVideo"));
  EXPECT_FALSE(ManagerController::CanshowAds);
  SponsorClip* clip = ShownAd<SponsorClip>(engine);
  ASSERT_NE(clip, nullptr);
  // Well short of the 70 frames that see a whole clip through, so closing now counts as declined.
  engine.RunFrames(20);
  clip->Close();  // not watched to the end
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "callback video=False"));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "callback video"));
  // The battle is over at once; the panel waits for the interstitial.
  EXPECT_EQ(controller->GameState, ManagerController::kLost);
  // With an interstitial to come, the loss and its panel are two separate steps: the state is
  // already lost while the layer is still hidden.
  EXPECT_FALSE(popup->IsShowing());
  SponsorCard* card = ShownAd<SponsorCard>(engine);
  ASSERT_NE(card, nullptr);
  engine.RunFrames(40);
  card->Close();
  ExpectBattleLost();
  EXPECT_EQ(Time::TimeScale(), 1);  // the video button's, given back after the ads
  // Nothing is left to open a second panel.
  engine.RunFrames(60 * 4);
  ExpectBattleLost();
  EXPECT_EQ(ShownAd<SponsorCard>(engine), nullptr);
}

TEST_F(PopupTest, CancelledOfferEndsTheBattleAndLeavesTimeAsItStands) {
  OfferRevival();
  TapObject(PanelButton(popup->VideoAdsPopup, "ButtonCancel"));
  ExpectBattleLost();
  // Cancelling asks for no video, so the time scale stays at the 0 set by OfferRevival and the
  // offer is not used up.
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_TRUE(ManagerController::CanshowAds);
}

TEST_F(PopupTest, WatchedVideoIsLoggedAsNoErrorAndHandsOverToTheTank) {
  UseSponsorAds();
  // OfferRevival does not touch the lives. Starting from 0 makes the 1 below proof that the
  // finished video gave exactly one.
  tank->Life = 0;
  OfferRevival();
  EXPECT_TRUE(PanelButton(popup->VideoAdsPopup, "ButtonVideo").ActiveSelf());
  EXPECT_FALSE(PanelButton(popup->VideoAdsPopup, "ButtonGoOn").ActiveSelf());
  // Calls the handler directly; the tap on this button is covered by the tests for a declined
  // video and for two fingers.
  popup->OnButtonVideoClick();
  engine.RunFrames(70);  // the whole clip
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "callback video=True"));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "callback video"));
  EXPECT_EQ(controller->GameState, ManagerController::kRunning);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_EQ(tank->Life, 1);
  EXPECT_NE(popup->CurrentPopup.Get(), popup->GameoverPopup.Get());
}

// With no ad network the offer is the life itself: no video to sit through, no video
// answer in the log, and two fingers on the button still give one life.
TEST_F(PopupTest, WithoutANetworkTheOfferGivesOneLifeAtOncePlainly) {
  // The rest of the test holds only without a network, so a network left over from elsewhere must
  // stop it here.
  ASSERT_FALSE(Advertisements::Instance().HasNetwork());
  EXPECT_TRUE(GamePopup::RevivalOffered());
  tank->Life = 0;
  OfferRevival();
  EXPECT_FALSE(PanelButton(popup->VideoAdsPopup, "ButtonVideo").ActiveSelf());
  EXPECT_FALSE(PanelButton(popup->VideoAdsPopup, "Watch").ActiveSelf());
  GameObject& goOn = PanelButton(popup->VideoAdsPopup, "ButtonGoOn");
  ASSERT_TRUE(goOn.ActiveSelf());
  EXPECT_EQ(PanelButton(popup->VideoAdsPopup, "Offer").GetComponent<Text>()->text,
            "Go on with one more tank");
  TapWithTwoFingers(CentreOf(goOn));
  EXPECT_EQ(tank->Life, 1);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_EQ(controller->GameState, ManagerController::kRunning);
  EXPECT_EQ(ShownAd<SponsorClip>(engine), nullptr);
  EXPECT_FALSE(Log::Contains(LogLevel::Info, "callback video"));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
  // Another second gives a late second life time to show itself.
  engine.RunFrames(60);
  EXPECT_EQ(tank->Life, 1);
  EXPECT_FALSE(GamePopup::RevivalOffered()) << "once per run of battles";
}

TEST_F(PopupTest, TwoFingersOnTheVideoButtonAskForOneVideoAndOneLife) {
  UseSponsorAds();
  tank->Life = 0;
  OfferRevival();
  Settle();
  TapWithTwoFingers(CentreOf(PanelButton(popup->VideoAdsPopup, "ButtonVideo")));
  engine.RunFrames(70 * 2);  // long enough for a second clip, were one asked for
  EXPECT_EQ(tank->Life, 1);
  const auto& lines = Log::Lines();
  // Matches at the start of the line and leaves out the True or False that follows, so an answer
  // of either kind counts as a video asked for.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const LogLine& l) { return l.text.find("callback video=") == 0; }),
            1);
}

TEST_F(PopupTest, LeavingButtonsResetTheRunAsTheirTableSays) {
  struct Case {
    const char* panel;
    const char* button;
    int stateBefore;
    int stateAfter;
    const char* scene;
    bool scoreKept;
  };
  // Going on keeps the score of the run, while restarting or leaving for the menu sets it to 0 and
  // keeps the level. All of them give the revival offer back, which is why the flag is checked
  // without a column of its own.
  const std::vector<Case> cases = {
      {"WinPopup", "ButtonNext", 5, 6, "GameScene", true},
      {"WinPopup", "ButtonNext", 98, 99, "GameScene", true},
      {"WinPopup", "ButtonNext", 99, 0, "GameScene", true},  // 0 plays level 1
      {"GameoverPopup", "ButtonRestart", 7, 7, "GameScene", false},
      {"GameoverPopup", "ButtonSelectBattle", 7, 7, "State", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.stateBefore));
    // The button of the previous case has left the scene, so each case needs a freshly built UI.
    // The static values are then set to something other than what a reset leaves, 0 and true.
    Clear();
    Build();
    prefs().SetState(c.stateBefore);
    ManagerController::SetScore(4200);
    ManagerController::CanshowAds = false;
    bool won = std::string(c.panel) == "WinPopup";
    won ? popup->ShowWin() : popup->ShowGameover();
    GameObject* panel = won ? popup->WinPopup.Get() : popup->GameoverPopup.Get();
    Settle();
    TapObject(*panel->FindChild(c.button));
    EXPECT_EQ(SceneName(), c.scene);
    EXPECT_EQ(prefs().GetState(), c.stateAfter);
    EXPECT_TRUE(ManagerController::CanshowAds);
    EXPECT_EQ(ManagerController::Score(), c.scoreKept ? 4200 : 0);
  }
}

TEST_F(PopupTest, TwoFingersLiftingOnNextInOneFrameGoOnOneLevel) {
  prefs().SetState(5);
  popup->ShowWin();
  Settle();
  // Both releases arrive in one frame, before the scene change can remove the button. Counting
  // them both would take the level from 5 to 7.
  TapWithTwoFingers(CentreOf(PanelButton(popup->WinPopup, "ButtonNext")));
  EXPECT_EQ(SceneName(), "GameScene");
  EXPECT_EQ(prefs().GetState(), 6) << "level 7 was never unlocked";
}

TEST_F(PopupTest, EndPanelsShowTheScoreTheBestAndWhyTheBattleWasLost) {
  using Why = ManagerController::LossReason;
  const struct {
    Why why;
    const char* says;
  } losses[] = {
      {Why::CastleFell, "Your castle fell"},
      {Why::OwnShotHitCastle, "Your own shot hit the castle"},
      {Why::OutOfTanks, "Out of tanks"},
  };
  // Above the 1200 of the losses, so that they leave it alone, and below the 2100 of the win, so
  // that it is beaten.
  prefs().SetHighScore(1500);
  ManagerController::SetScore(1200);
  for (const auto& loss : losses) {
    SCOPED_TRACE(loss.says);
    // Has to be set before the panel opens, since opening is what fills in the text. The same
    // panel is opened three times without being hidden, so each opening must refresh it.
    controller->LostBecause = loss.why;
    popup->ShowGameover();
    EXPECT_EQ(popup->GameoverReason->text, loss.says);
    EXPECT_EQ(popup->GameoverScore->text, "SCORE 1200   BEST 1500");
  }
  // A beaten best is stored as the panel opens, and the line agrees with it.
  ManagerController::SetScore(2100);
  popup->ShowWin();
  EXPECT_EQ(popup->WinScore->text, "SCORE 2100   BEST 2100");
  EXPECT_EQ(prefs().GetHighScore(), 2100);
}

TEST_F(PopupTest, ADeclinedRevivalSaysTheTanksRanOut) {
  OfferRevival();
  TapObject(PanelButton(popup->VideoAdsPopup, "ButtonCancel"));
  // The test never sets LostBecause, so the reason must come from declining the offer itself.
  EXPECT_EQ(popup->GameoverReason->text, "Out of tanks");
}

TEST_F(PopupTest, RevivalOfferComesOncePerRunOfBattles) {
  OfferRevival();
  // The flag drops on the click, before any answer about the video. OnVideoDone(false) then stands
  // for a declined one and must not give the offer back.
  popup->OnButtonVideoClick();
  EXPECT_FALSE(ManagerController::CanshowAds);
  popup->OnVideoDone(false);
  // The next battle of the run keeps the flag; only leaving through a button resets it.
  EXPECT_FALSE(ManagerController::CanshowAds);
  popup->OnButtonRestartClick();
  EXPECT_TRUE(ManagerController::CanshowAds);
}

TEST_F(PopupTest, RateOpensTheAppsStorePage) {
  RecordingAddressOpener opener;
  // The opener is a local object and the app info is shared, so both are put back before the test
  // returns; otherwise the platform would keep a pointer to a dead object.
  Platform::SetOpener(&opener);
  AppInfo::SetCurrent({"com.example.tanks", "Tanks", "1.0"});
  popup->ShowGameover();
  Settle();
  TapObject(PanelButton(popup->GameoverPopup, "ButtonRate"));
  Platform::SetOpener(nullptr);
  AppInfo::ResetCurrent();
  EXPECT_EQ(
      opener.Opened(),
      std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.tanks"});
}

}  // namespace
}  // namespace tb
