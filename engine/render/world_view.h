#pragma once

#include "engine/math/layout_area.h"
#include "engine/math/vector2.h"

namespace tb {

// How the world reaches the screen. The camera shows `halfHeight` world units above and
// below its centre whatever the output's shape. The world is drawn into an offscreen
// target at a whole number of pixels per tile (the art's pixels per tile times a whole
// factor, picked so the target is at least as sharp as the output), and that target is
// scaled onto the output once. Tile edges therefore fall on whole target pixels: every
// tile is the same size and neighbouring bricks never seam, at any window size.
//
// The camera's picture fills the output's layout area (LayoutAreaOf): the whole output,
// or a centred band of it when the output is narrower than the layout allows, in either
// case clear of the safe insets.
// The world's pixel grid: pictures are drawn at `pixelsPerCell` picture pixels per cell
// of `cellSize` world units, and the offscreen target keeps cell edges on whole pixels.
// The game hands its board tile in; the engine knows no tile size of its own.
struct PixelGrid {
  float cellSize = 1;
  int pixelsPerCell = 1;
};

struct WorldView {
  int outputWidth = 1;
  int outputHeight = 1;
  PixelRect area{0, 0, 1, 1};
  Vector2 camera;  // snapped to whole target pixels
  float halfHeight = 5;
  float outputPixelsPerUnit = 72;
  int targetPixelsPerTile = 8;
  float targetPixelsPerUnit = 1;
  int targetWidth = 2;  // even, so the camera centre sits on a pixel corner
  int targetHeight = 2;
  float scale = 1;  // output pixels per target pixel
  // Where the target lands on the output: centred on the area, possibly a fraction of a
  // pixel larger.
  float destX = 0;
  float destY = 0;
  float destW = 0;
  float destH = 0;

  Vector2 WorldToTarget(Vector2 world) const {
    return {targetWidth * 0.5f + (world.x - camera.x) * targetPixelsPerUnit,
            targetHeight * 0.5f - (world.y - camera.y) * targetPixelsPerUnit};
  }
  Vector2 AreaCentre() const { return {area.x + area.width * 0.5f, area.y + area.height * 0.5f}; }
  Vector2 WorldToOutput(Vector2 world) const {
    const Vector2 centre = AreaCentre();
    return {centre.x + (world.x - camera.x) * outputPixelsPerUnit,
            centre.y - (world.y - camera.y) * outputPixelsPerUnit};
  }
  Vector2 OutputToWorld(Vector2 output) const {
    const Vector2 centre = AreaCentre();
    return {camera.x + (output.x - centre.x) / outputPixelsPerUnit,
            camera.y - (output.y - centre.y) / outputPixelsPerUnit};
  }
};

// A camera's half-height in world units until the game sets its own.
inline constexpr float kDefaultCameraHalfHeight = 1;
// No side of the offscreen target grows past this (textures larger than this are not
// portable); the whole factor shrinks instead.
inline constexpr int kMaxTargetSide = 4096;

// `resolutionDrop` whole factors below the sharp one (never below the art's own pixels):
// a smaller target, softer on the output, for a machine that cannot draw the sharp one
// in time. `safe` keeps the picture clear of the output's covered edges (LayoutAreaOf).
WorldView ComputeWorldView(int outputWidth, int outputHeight, Vector2 camera, float halfHeight,
                           PixelGrid grid, int resolutionDrop = 0, PixelInsets safe = {});

}  // namespace tb
