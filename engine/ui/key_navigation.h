#pragma once

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"

namespace tb {

class UiSystem;

// Every screen can be used without a pointer: the arrow keys (a pad's d-pad arrives as the
// same keys) move a visible focus between the buttons a player could tap now, and Space or
// Enter (the pad's south button) presses the focused one, as a tap would.
//
// Rules:
// - A button can take the focus when it is active, interactable and the front-most thing
//   under its own centre: a panel in front of a screen keeps the focus inside it.
// - The first arrow, Space or Enter only shows the focus, on the button nearest the middle of the
//   screen; later arrows move it to the nearest button that way (within 45° of the key's
//   direction when there is one, else any button that way).
// - A pointer going down hides the focus; a focused button that can no longer take it
//   loses it.
// - While switched off (a running battle, whose keys drive the tank) the focus hides and
//   the keys are the game's alone.
class KeyNavigation {
 public:
  void SetEnabled(bool enabled);
  bool Enabled() const { return _enabled; }
  // The button that shows the focus, or null.
  Button* Focused() const { return _enabled ? _focus.Get() : nullptr; }
  // The focused button's rectangle in screen pixels (origin top-left), when it has one.
  bool FocusedScreenRect(UiRect* out) const;

  // One frame's keys; run after the frame's pointer events were routed.
  void Update(const UiSystem& ui, bool pointerWentDown);

 private:
  Handle<Button> _focus;
  bool _enabled = true;
};

}  // namespace tb
