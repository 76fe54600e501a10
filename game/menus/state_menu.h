#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class Button;
class GameObject;
class UiImage;
class SettingLevel;
class Text;

// The menu bar of the menu scene: back to the main-menu panel, sound, more games, rate,
// share; the device back key quits. Also the two settings operations, unlock-all and
// wipe-everything.
class StateMenu : public Behaviour {
 public:
  std::string ImgSoundOn;  // picture names: the sound button's two faces
  std::string ImgSoundOff;
  Handle<UiImage> ImgSound;
  Handle<Button> btnBack;
  Handle<GameObject> goUIMain;
  // The level pages, refreshed at once after UnlockLevel and Clear; may be absent.
  Handle<SettingLevel> levelPages;
  // Where a line the battle left for the menu (a level that could not be loaded) shows;
  // may be absent.
  Handle<Text> TxtNotice;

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

  void VisitRefs(RefVisitor& v) override;

  static constexpr int kUnlockAllLast = 99;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace tb
