#include <gtest/gtest.h>

#include "art/art_scale.h"
#include "engine/render/resolution_governor.h"
#include "engine/render/world_view.h"

namespace tb {
namespace {

// Feeds a second of frames at `fps`, `seconds` times; the drop after.
int Feed(ResolutionGovernor& governor, double fps, int seconds = 1) {
  for (int i = 0; i < 60 * seconds; ++i) governor.Add(1.0 / fps);
  return governor.Drop();
}

TEST(ResolutionGovernor, LowersOnlyWhileFramesStaySlowAndKeepsANotchOnlyWhenItHelps) {
  {
    ResolutionGovernor fast;
    EXPECT_EQ(Feed(fast, 58, 5), 0);
    EXPECT_EQ(Feed(fast, 120, 5), 0);
  }
  {
    // Drawing is what is slow: each notch makes frames faster and stays.
    ResolutionGovernor helped(60, 2);
    EXPECT_EQ(Feed(helped, 25), 1);
    EXPECT_EQ(Feed(helped, 40), 1);
    EXPECT_EQ(Feed(helped, 40), 2);  // still slow: one more
    EXPECT_EQ(Feed(helped, 60, 5), 2);
  }
  {
    // A display that gives 30 frames whatever is drawn: the notch is taken back, for good.
    ResolutionGovernor display(60, 2);
    EXPECT_EQ(Feed(display, 30), 1);
    EXPECT_EQ(Feed(display, 30), 0);
    EXPECT_EQ(Feed(display, 30, 10), 0);
  }
}

TEST(WorldView, AResolutionDropDrawsAFactorLowerButNeverBelowTheArt) {
  struct Case {
    int w, h, drop, pixelsPerTile;
  };
  const Case cases[] = {
      {1280, 720, 0, 16}, {1280, 720, 1, 8},   {1280, 720, 3, 8},   {2532, 1170, 0, 16},
      {2532, 1170, 1, 8}, {3840, 2160, 0, 24}, {3840, 2160, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " drop " +
                 std::to_string(c.drop));
    const WorldView sharp = ComputeWorldView(c.w, c.h, {0, 0}, kCameraHalfHeight, kArtPixelGrid);
    const WorldView v =
        ComputeWorldView(c.w, c.h, {0, 0}, kCameraHalfHeight, kArtPixelGrid, c.drop);
    EXPECT_EQ(v.targetPixelsPerTile, c.pixelsPerTile);
    // The same picture on the output, from fewer target pixels.
    EXPECT_FLOAT_EQ(v.outputPixelsPerUnit, sharp.outputPixelsPerUnit);
    EXPECT_NEAR(v.targetWidth * v.scale, sharp.targetWidth * sharp.scale, 2 * v.scale);
  }
}

}  // namespace
}  // namespace tb
