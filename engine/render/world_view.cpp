/*
 * Picks the resolution of the offscreen world target and where it lands on the output. The layout
 * area and half-height fix the output density first; a loop then lowers a whole factor until the
 * target fits and the drop is spent, or the factor reaches 1. The camera snap and destination
 * rectangle follow from that factor.
 */
#include "engine/render/world_view.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

// The 1e-6 slack keeps rounding noise from adding a pixel: 300.0000001 gives 300, while 301 is odd
// and gives 302.
int EvenCeil(double v) {
  int n = static_cast<int>(std::ceil(v - 1e-6));
  return std::max(2, n + (n & 1));
}

}  // namespace

WorldView ComputeWorldView(int outputWidth, int outputHeight, Vector2 camera, float halfHeight,
                           PixelGrid grid, int resolutionDrop, PixelInsets safe) {
  const float tileSize = grid.cellSize > 0 ? grid.cellSize : 1;
  const int artPixelsPerTile = std::max(1, grid.pixelsPerCell);
  WorldView view;
  view.outputWidth = std::max(1, outputWidth);
  view.outputHeight = std::max(1, outputHeight);
  view.area = LayoutAreaOf(view.outputWidth, view.outputHeight, safe);
  view.halfHeight = halfHeight;
  const double outPpu = view.area.height / (2.0 * halfHeight);
  const double outPixelsPerTile = outPpu * tileSize;
  // With an area 1080 high, half-height 5, cell size 1 and 16 art pixels, 108 / 16 = 6.75 gives
  // factor 7.
  int factor = std::max(1, static_cast<int>(std::ceil(outPixelsPerTile / artPixelsPerTile - 1e-6)));
  int drop = std::max(0, resolutionDrop);
  for (;; --factor) {
    const double tpu = factor * artPixelsPerTile / static_cast<double>(tileSize);
    const double scale = outPpu / tpu;
    view.targetWidth = EvenCeil(view.area.width / scale);
    view.targetHeight = EvenCeil(view.area.height / scale);
    const bool fits = view.targetWidth <= kMaxTargetSide && view.targetHeight <= kMaxTargetSide;
    // The drop counts down from the sharpest factor that fits.
    if (fits && drop > 0 && factor > 1) {
      // Only sizes that fit use up the drop; steps forced by the side limit do not.
      --drop;
      continue;
    }
    if (factor == 1 || fits) {
      view.targetPixelsPerTile = factor * artPixelsPerTile;
      view.targetPixelsPerUnit = static_cast<float>(tpu);
      view.scale = static_cast<float>(scale);
      break;
    }
  }
  view.outputPixelsPerUnit = static_cast<float>(outPpu);
  const float tpu = view.targetPixelsPerUnit;
  view.camera = {std::round(camera.x * tpu) / tpu, std::round(camera.y * tpu) / tpu};
  view.destW = view.targetWidth * view.scale;
  view.destH = view.targetHeight * view.scale;
  // Rounding the target up can make it larger than the area, so the offset may be slightly
  // negative, sharing the excess between both sides.
  view.destX = view.area.x + (view.area.width - view.destW) * 0.5f;
  view.destY = view.area.y + (view.area.height - view.destH) * 0.5f;
  return view;
}

}  // namespace tb
