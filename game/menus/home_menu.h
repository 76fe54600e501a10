#pragma once

#include "engine/core/behaviour.h"
#include "engine/frame/engine.h"

namespace tb {

// The home screen: one Play button that opens the menu scene. It is shown once per run;
// should anything load it again, it passes straight on to the menu.
class HomeMenu : public Behaviour {
 public:
  void ButtonPlayClick();

  static bool ShownThisRun() { return _shown; }

 protected:
  void Awake() override;

 private:
  static bool _shown;
  static ClassWideReset _reset;
};

}  // namespace tb
