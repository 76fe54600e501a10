#include "game/menus/state_menu.h"

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/platform/platform.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/menus/confirm_panel.h"
#include "game/menus/setting_level.h"
#include "game/progress/prefs.h"
#include "game/run/run_control.h"
#include "game/store/api_utils.h"

namespace tb {

void StateMenu::VisitRefs(RefVisitor& v) {
  v(ImgSound);
  v(btnBack);
  v(btnShare);
  v(goUIMain);
  v(Panels);
  v(QuitQuestion);
  v(levelPages);
  v(TxtNotice);
}

void StateMenu::Awake() {
  Time::SetTimeScale(1);
  if (Button* back = btnBack.Get()) {
    ui::ListenWhileAlive(back->onClick, *this, [](StateMenu& menu) {
      if (menu.goUIMain) menu.goUIMain->SetActive(true);
    });
  }
  // Without a share bridge the button would do nothing.
  if (Button* share = btnShare.Get()) share->Owner().SetActive(Platform::Bridge() != nullptr);
  // The scene opens with the picture that matches the setting, not a fixed one.
  ChangeSoundImg();
  ShowNotice(RunControl::TakeMenuNotice());
  // A link pressed before this scene is no news here.
  Platform::Opener().TakeFailure();
}

void StateMenu::ShowNotice(const std::string& notice) {
  if (Text* text = TxtNotice.Get()) {
    text->text = notice;
    text->Owner().SetActive(!notice.empty());
  }
}

void StateMenu::Update() {
  // More games, rate, a promotion tile: a press that opened nothing is told, not ignored.
  if (Platform::Opener().TakeFailure()) {
    ShowNotice(kCannotOpenLink);
    _noticeUntil = Time::UnscaledTime() + kLinkNoticeSeconds;
  } else if (!RunControl::MenuNotice().empty()) {
    // One that comes while the menu is up (a map file dropped on the window) shows at once.
    ShowNotice(RunControl::TakeMenuNotice());
  } else if (_noticeUntil >= 0 && Time::UnscaledTime() >= _noticeUntil) {
    ShowNotice("");
    _noticeUntil = -1;
  }
  if (Button* back = btnBack.Get(); back && goUIMain) {
    back->Owner().SetActive(!goUIMain->ActiveSelf());
  }
  if (Input::State().BackPressed()) Back();
}

void StateMenu::Back() {
  // Walked from the end because the frontmost panel stands last. A panel that is active itself but
  // lies under a hidden parent is passed over, so it does not use up the key press.
  for (auto it = Panels.rbegin(); it != Panels.rend(); ++it) {
    GameObject* panel = it->Get();
    if (!panel || !panel->ActiveInHierarchy()) continue;
    if (ConfirmPanel* question = panel->GetComponent<ConfirmPanel>()) {
      // Answering No also drops the stored action, which a bare SetActive(false) would leave in
      // the panel.
      question->OnClickNo();
    } else {
      panel->SetActive(false);
    }
    return;
  }
  if (goUIMain && !goUIMain->ActiveSelf()) {
    goUIMain->SetActive(true);
    return;
  }
  // If the question is listed in Panels as well, a second back press finds it open in the loop
  // above and answers No.
  if (ConfirmPanel* question = QuitQuestion.Get()) {
    question->Show("QUIT THE GAME?", [] { RunControl::RequestQuit(0); });
    return;
  }
  RunControl::RequestQuit(0);
}

void StateMenu::OnButtonSoundClick() {
  Prefs prefs = Prefs::Current();
  // Any non-zero value becomes 0, and 0 becomes 1.
  prefs.SetOnSound(prefs.GetOnSound() == 0 ? 1 : 0);
  ChangeSoundImg();
}

void StateMenu::OnButtonMoreGameClick() {
  APIUtils::MoreGame();
}

void StateMenu::OnButtonRateClick() {
  APIUtils::RateApp(true);
}

void StateMenu::OnButtonShareClick() {
  APIUtils::ShareApp();
}

void StateMenu::UnlockLevel() {
  Prefs prefs = Prefs::Current();
  for (int i = 0; i <= kUnlockAllLast; ++i) prefs.SetUnlockLevel(i, 1);
  if (SettingLevel* pages = levelPages.Get()) pages->LoadDataMap();
}

void StateMenu::Clear() {
  Prefs::Current().DeleteAll();
  // The wipe removed the flag of level 1 too, so this needs ReloadFlags, which sets it again;
  // LoadDataMap alone would show level 1 by its missing flag.
  if (SettingLevel* pages = levelPages.Get()) pages->ReloadFlags();
  ChangeSoundImg();
}

void StateMenu::ChangeSoundImg() {
  UiImage* image = ImgSound.Get();
  if (!image) return;
  image->picture = Prefs::Current().GetOnSound() != 0 ? ImgSoundOff : ImgSoundOn;
}

}  // namespace tb
