#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class Button;
class ConfirmPanel;
class GameObject;
class UiImage;
class SettingLevel;
class Text;

// The menu bar of the menu scene: back to the main-menu panel, sound, more games, rate,
// share. The back key (Escape, a gamepad's B) closes the topmost open panel, else goes
// back to the main-menu panel, else asks whether to quit. Also the two settings
// operations, unlock-all and wipe-everything.
class StateMenu : public Behaviour {
 public:
  std::string ImgSoundOn;  // picture names: the sound button's two faces
  std::string ImgSoundOff;
  Handle<UiImage> ImgSound;
  Handle<Button> btnBack;   // shown only while it has somewhere to go back to
  Handle<Button> btnShare;  // shown only where there is a share sheet to open
  Handle<GameObject> goUIMain;
  // The menu's modal panels, the frontmost last; the back key closes the frontmost open one.
  std::vector<Handle<GameObject>> Panels;
  // Asks before the back key quits from the main-menu panel; may be absent (then it quits).
  Handle<ConfirmPanel> QuitQuestion;
  // The level pages, refreshed at once after UnlockLevel and Clear; may be absent.
  Handle<SettingLevel> levelPages;
  // Where a line the battle left for the menu (a level that could not be loaded) shows,
  // and, for a few seconds, that a link found nothing to open it; may be absent.
  Handle<Text> TxtNotice;

  static constexpr const char* kCannotOpenLink = "No browser could be opened for this link.";
  static constexpr float kLinkNoticeSeconds = 4;

  void OnButtonSoundClick();
  void OnButtonMoreGameClick();
  void OnButtonRateClick();
  void OnButtonShareClick();
  // Opens flags 0 to 99.
  void UnlockLevel();
  // Deletes every preference: progress, settings and high scores. Afterwards the menu
  // shows level 1 open and the sound button's picture for the (now default) setting.
  void Clear();
  void ChangeSoundImg();
  // What the back key does.
  void Back();

  void VisitRefs(RefVisitor& v) override;

  static constexpr int kUnlockAllLast = 99;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowNotice(const std::string& notice);

  float _noticeUntil = -1;  // unscaled time the link notice goes, -1 for none
};

}  // namespace tb
