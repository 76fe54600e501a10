#pragma once

#include "engine/core/behaviour.h"

namespace tb {

// Scales its object, aspect kept, until its rectangle covers the whole canvas it sits on.
//
// Something laid out for the 1280 × 720 reference, such as the start curtain whose halves
// meet in the middle and travel a fixed distance to open, then hides the whole screen on a
// phone-shaped or a 4:3 screen too, and every distance inside it stays in the reference's
// units. The fit follows a resized window from one frame to the next.
class CoverCanvas : public Behaviour {
 public:
  // Recomputes the scale from the canvas's current size.
  void Fit();

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace tb
