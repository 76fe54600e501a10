#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"

namespace tb {

// Shows the battle board as large as the screen allows without running it under the
// on-screen controls.
//
// On its object's camera it picks the half-height at which the board (`BoardHalf` world
// units from its centre to its outer edge) fills at most `MaxFill` of the screen's height
// and, centred, ends before the strips of `SideReserve` canvas units kept at either side
// for the buttons, the stick and the status column. On a 16:9 screen the strips decide
// and give the layout's own view, half-height 5; a wider, phone-shaped screen shows the
// board larger, and a narrower one (a 4:3 tablet, a desktop window dragged narrow)
// smaller. It follows a resized window from one frame to the next.
class BoardViewFit : public Behaviour {
 public:
  Handle<Canvas> ScreenCanvas;
  float BoardHalf = 3.6f;
  // 640 − 3.6 × 72: at 1280 × 720 and half-height 5 the board's border meets the strips.
  float SideReserve = 380.8f;
  float MaxFill = 0.92f;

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
