#pragma once

#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tb {

// Shows the battle board as large as the screen allows without running its playfield
// under the on-screen controls.
//
// On its object's camera it picks the half-height at which the board (`BoardHalf` world
// units from its centre to the outer edge of its border) fills at most `MaxFill` of the
// screen's height and, centred, its playfield (`TileHalf`) ends before the strips of
// `SideReserve` canvas units kept at either side for the buttons, the stick and the status
// column; the controls may overlap the border, never a tile. On a 16:9 screen the strips
// decide and give the layout's own view, half-height 5; a wider, phone-shaped screen shows
// the board larger. A narrower one (a 4:3 tablet, a desktop window dragged narrow) would
// shrink the board to a stamp, so there the board fills no less than `MinFill` of the
// height and the strips give way instead, though never below `SideMinimum`, which still
// holds the stick at its full size (so a square screen shows a board a little smaller):
// the parts in `ScaledWithStrips` shrink, aspect kept, and those in `NarrowedWithStrips`
// lose width only, down to what is left beside the board's border. It follows a resized
// window from one frame to the next.
class BoardViewFit : public Behaviour {
 public:
  Handle<Canvas> ScreenCanvas;
  float BoardHalf = 3.6f;
  float TileHalf = 3.36f;
  // 640 − 3.36 × 72: at 1280 × 720 and half-height 5 the playfield's edge meets the strips.
  float SideReserve = 398.08f;
  float MaxFill = 0.92f;
  float MinFill = 0.75f;
  float SideMinimum = 250;
  std::vector<Handle<RectTransform>> ScaledWithStrips;
  // Each with its width on a screen with room to spare.
  std::vector<std::pair<Handle<RectTransform>, float>> NarrowedWithStrips;

  // The camera half-height for a canvas of this size.
  float HalfHeightFor(Vector2 canvasSize) const;
  // The canvas width left at either side of the playfield, seen with this half-height.
  float StripWidth(Vector2 canvasSize, float halfHeight) const;
  // The same beside the board's border, which the stick's touch area is narrowed to.
  float OuterStripWidth(Vector2 canvasSize, float halfHeight) const;
  // Sets the camera from the canvas's current size, and the strips' parts to match.
  void Fit();

  void VisitRefs(RefVisitor& visitor) override {
    visitor(ScreenCanvas);
    visitor(ScaledWithStrips);
    for (auto& part : NarrowedWithStrips) visitor(part.first);
  }

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace tb
