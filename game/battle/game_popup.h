#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

// The battle's popup layer: pause, revival video offer, game over and victory.
class GamePopup : public Behaviour {
 public:
  void ShowPause();
  void ShowVideo();
  void ShowGameover();
  void ShowWin();
  void HidePoupup();
  // Whether any panel is up (the battle's controls take no input then).
  bool IsShowing() const;
};

}  // namespace tb
