#include "engine/window/frame_pacer.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(FramePacer, HoldsSixtyFramesASecondAndNeverCatchesUpAfterAStall) {
  FramePacer pacer(60);
  const double period = 1.0 / 60;
  double now = 0;
  // Fast frames (a 144 Hz display) wait out the rest of each period.
  for (int i = 0; i < 120; ++i) {
    now += 0.004;
    now += pacer.Wait(now);
  }
  EXPECT_NEAR(now, 0.004 + 120 * period, 1e-9);  // the first frame starts the count
  // A long stall: the next frames do not rush to make up for it.
  now += 0.5;
  const double afterStall = pacer.Wait(now);
  EXPECT_NEAR(afterStall, 0, 1e-12);
  now += 0.004;
  EXPECT_NEAR(pacer.Wait(now), period - 0.004, 1e-9);
}

}  // namespace
}  // namespace tb
