#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/ui_rect.h"

namespace tb {

// The canvas size every layout is drawn for.
inline constexpr Vector2 kReferenceResolution{1280, 720};

// How many screen pixels one canvas unit covers when a canvas scales with the screen.
// `match` blends matching the reference width (0) and the reference height (1); the blend
// is taken in log space, so it is the geometric mean of the two scales at 0.5 and it keeps
// extrapolating sensibly (always positive) below 0 and above 1.
float CanvasScaleFactor(Vector2 screenSize, Vector2 referenceSize, float match);

// The map between screen pixels (origin top-left, y down, as windows and input report
// them) and canvas units (origin lower-left, y up) for one canvas. The canvas covers
// screenSize pixels from screenOrigin: the window's layout area.
struct CanvasSpace {
  Vector2 screenSize{kReferenceResolution};
  float scaleFactor = 1;
  Vector2 screenOrigin;

  Vector2 CanvasSize() const { return screenSize / scaleFactor; }
  Vector2 ScreenToCanvas(Vector2 screenPoint) const;
  Vector2 CanvasToScreen(Vector2 canvasPoint) const;
  // A canvas rectangle in screen pixels; as the screen's y runs down, `min` is its
  // top-left corner there.
  UiRect CanvasToScreen(const UiRect& canvasRect) const;
};

}  // namespace tb
