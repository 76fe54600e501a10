/*
 * Maps points and rectangles between screen pixels and canvas units, flipping y on the way, and
 * works out the scale factor for a canvas that scales with the screen.
 */
#include "engine/ui/canvas_space.h"

#include <algorithm>
#include <cmath>

namespace tb {

float CanvasScaleFactor(Vector2 screenSize, Vector2 referenceSize, float match) {
  // A minimised window reports 0 × 0; treat every size as at least one pixel so the
  // logarithms stay finite.
  auto atLeastOne = [](float v) { return std::max(v, 1.0f); };
  float logWidth = std::log2(atLeastOne(screenSize.x) / atLeastOne(referenceSize.x));
  float logHeight = std::log2(atLeastOne(screenSize.y) / atLeastOne(referenceSize.y));
  // At match 0.5, a 2560 × 720 screen over a 1280 × 720 reference gives logs 1 and 0, so the
  // result is 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 CanvasSpace::ScreenToCanvas(Vector2 screenPoint) const {
  return Vector2{screenPoint.x - screenOrigin.x, screenOrigin.y + screenSize.y - screenPoint.y} /
         scaleFactor;
}

Vector2 CanvasSpace::CanvasToScreen(Vector2 canvasPoint) const {
  Vector2 p = canvasPoint * scaleFactor;
  return {screenOrigin.x + p.x, screenOrigin.y + screenSize.y - p.y};
}

UiRect CanvasSpace::CanvasToScreen(const UiRect& canvasRect) const {
  // Converting `min` itself would give the lower-left corner on screen, hence the top edge's y.
  return {CanvasToScreen(Vector2{canvasRect.min.x, canvasRect.Max().y}),
          canvasRect.size * scaleFactor};
}

}  // namespace tb
