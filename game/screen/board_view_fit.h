#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"

namespace tb {

// Keeps the battle board clear of the on-screen controls on a narrow screen.
//
// On its object's camera it shows `MinHalfHeight` world units above and below the centre,
// the layout's own view, as long as the board fits between the strips of `SideReserve`
// canvas units kept for the buttons and the status column at either side. On a screen
// narrower than that (a 4:3 tablet, a desktop window dragged narrow) it looks from further
// away, so the board shrinks into the middle instead of running under the controls.
class BoardViewFit : public Behaviour {
 public:
  Handle<Canvas> ScreenCanvas;
  float BoardHalf = 3.6f;  // world units from the board's centre to its outer edge
  float SideReserve = 380;
  float MinHalfHeight = 5;

  // The camera half-height for a canvas of this size.
  float HalfHeightFor(Vector2 canvasSize) const;
  // Sets the camera from the canvas's current size.
  void Fit();

  void VisitRefs(RefVisitor& visitor) override { visitor(ScreenCanvas); }

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace tb
