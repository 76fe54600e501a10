#pragma once

namespace tb {

// While an advertisement drawn inside the game is up, the game behind it stands still and
// takes no input, as a real advertisement would pause the whole app: the time scale is
// held at 0 (a change asked for meanwhile takes effect when the last one ends) and the
// frame's keys and touches are dropped after the UI has routed them to the advertisement.
// Begin/End nest; the advertisement's own timing runs on unscaled time.
class AdSuspension {
 public:
  static void Begin();
  static void End();
  static bool Active();
  // The time scale the game will get back.
  static float SavedTimeScale();
};

}  // namespace tb
