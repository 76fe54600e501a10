#include "engine/render/world_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "art/art_scale.h"

namespace tb {
namespace {

TEST(WorldView, ReferenceWindowShowsTenUnitsAndTilesOfEightPointSixFourPixels) {
  const WorldView v = ComputeWorldView(1280, 720, {0, 0}, kCameraHalfHeight, kArtPixelGrid);
  EXPECT_FLOAT_EQ(v.outputPixelsPerUnit, 72);
  EXPECT_NEAR(v.outputPixelsPerUnit * kTileSize, 8.64, 1e-4);
  EXPECT_EQ(v.targetPixelsPerTile, 16);  // the art doubled: at least as sharp as the window
  const Vector2 top = v.WorldToOutput({0, 5});
  EXPECT_NEAR(top.y, 0, 1e-3);
  const Vector2 world = v.OutputToWorld({1280, 720});
  EXPECT_NEAR(world.x, 1280.0 / 144, 1e-4);
  EXPECT_NEAR(world.y, -5, 1e-4);
}

TEST(WorldView, CellEdgesLandOnWholeTargetPixelsAndTheTargetCoversTheLayoutArea) {
  struct Case {
    int w, h;
    Vector2 camera;
  };
  const Case cases[] = {{1280, 720, {0, 0}},           {1920, 1080, {0, 0}},    {640, 360, {0, 0}},
                        {3840, 2160, {0, 0}},          {1000, 1000, {0, 0}},    {1281, 719, {0, 0}},
                        {2560, 1440, {0.05f, -0.07f}}, {321, 181, {1.234f, 0}}, {720, 1280, {0, 0}},
                        {1081, 2340, {0.3f, 0}}};
  // The game's board tile, and a grid of another size: the engine keeps to whichever it is
  // given.
  const PixelGrid grids[] = {kArtPixelGrid, {0.25f, 5}};
  for (const PixelGrid& grid : grids)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " cell " +
                   std::to_string(grid.cellSize));
      const WorldView v = ComputeWorldView(c.w, c.h, c.camera, kCameraHalfHeight, grid);
      EXPECT_EQ(v.targetWidth % 2, 0);
      EXPECT_EQ(v.targetHeight % 2, 0);
      EXPECT_EQ(v.targetPixelsPerTile % grid.pixelsPerCell, 0);
      EXPECT_LE(v.targetWidth, kMaxTargetSide);
      const PixelRect a = v.area;
      EXPECT_EQ(a, LayoutAreaOf(c.w, c.h));
      EXPECT_LE(v.destX, a.x);
      EXPECT_LE(v.destY, a.y);
      EXPECT_GE(v.destX + v.destW, a.x + a.width - 1e-3f);
      EXPECT_GE(v.destY + v.destH, a.y + a.height - 1e-3f);
      // No more than a target pixel spills into the margins of a banded window.
      EXPECT_GT(v.destY, a.y - v.scale - 1e-3f);
      EXPECT_LT(v.destY + v.destH, a.y + a.height + v.scale + 1e-3f);
      for (int tile = -28; tile <= 28; tile += 7) {
        const Vector2 p = v.WorldToTarget({tile * grid.cellSize, tile * grid.cellSize});
        EXPECT_NEAR(p.x, std::round(p.x), 2e-3) << tile;
        EXPECT_NEAR(p.y, std::round(p.y), 2e-3) << tile;
      }
      // The camera centre is the output's centre.
      const Vector2 centre = v.WorldToOutput(v.camera);
      EXPECT_NEAR(centre.x, c.w / 2.0, 1e-3);
      EXPECT_NEAR(centre.y, a.y + a.height / 2.0, 1e-3);
      // Target and output agree on where a world point is.
      const Vector2 world{1.5f, -2.25f};
      const Vector2 t = v.WorldToTarget(world);
      const Vector2 o = v.WorldToOutput(world);
      EXPECT_NEAR(v.destX + t.x * v.scale, o.x, 1e-2);
      EXPECT_NEAR(v.destY + t.y * v.scale, o.y, 1e-2);
    }
}

// Windows narrower than 5:4 are laid out in a centred 5:4 band of their full width.
TEST(WorldView, NarrowWindowsGetACentredBand) {
  struct Case {
    int w, h;
    PixelRect area;
  };
  const Case cases[] = {{1280, 720, {0, 0, 1280, 720}},   {1024, 768, {0, 0, 1024, 768}},
                        {1280, 1024, {0, 0, 1280, 1024}}, {1280, 1025, {0, 0, 1280, 1024}},
                        {720, 1280, {0, 352, 720, 576}},  {1000, 1000, {0, 100, 1000, 800}},
                        {1, 4000, {0, 1999, 1, 1}},       {0, 0, {0, 0, 1, 1}}};
  for (const Case& c : cases) {
    EXPECT_EQ(LayoutAreaOf(c.w, c.h), c.area) << c.w << "x" << c.h;
  }
}

// A phone's covered edges: the layout, and the world drawn in it, keep clear of them.
TEST(WorldView, SafeInsetsKeepTheLayoutAndTheWorldClearOfCoveredEdges) {
  struct Case {
    int w, h;
    PixelInsets safe;
    PixelRect area;
  };
  const Case cases[] = {
      {2340, 1080, {132, 0, 102, 63}, {132, 0, 2106, 1017}},  // notch left, home bar below
      {844, 390, {44, 0, 44, 21}, {44, 0, 756, 369}},
      {1280, 720, {0, 0, 0, 0}, {0, 0, 1280, 720}},
      {1000, 1000, {0, 50, 0, 50}, {0, 100, 1000, 800}},  // still a 5:4 band, inside
      {100, 100, {60, 0, 60, 0}, {0, 10, 100, 80}},       // nothing left: taken as none
      {100, 100, {-5, 0, 0, 0}, {0, 10, 100, 80}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(LayoutAreaOf(c.w, c.h, c.safe), c.area);
    const WorldView v =
        ComputeWorldView(c.w, c.h, {0, 0}, kCameraHalfHeight, kArtPixelGrid, 0, c.safe);
    EXPECT_EQ(v.area, c.area);
    const Vector2 centre = v.WorldToOutput({0, 0});
    EXPECT_NEAR(centre.x, c.area.x + c.area.width / 2.0, 1e-3);
    EXPECT_NEAR(centre.y, c.area.y + c.area.height / 2.0, 1e-3);
  }
}

}  // namespace
}  // namespace tb
