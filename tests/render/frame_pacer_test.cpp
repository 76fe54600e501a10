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

TEST(FramePacer, CatchesUpWithALateStartButNeverStartsAFrameTooCloseToTheLast) {
  FramePacer pacer(60);
  const double period = 1.0 / 60;
  double now = 0;
  pacer.Started(now);
  now += 0.003;  // the grid counts from the end of the first frame
  now += pacer.Wait(now);
  EXPECT_NEAR(now, 0.003 + period, 1e-9);
  // The sleep overslept by 13 ms: the next frame is not squeezed in 3 ms later, where the
  // wall clock would owe it no step, but comes 0.8 of a period after the late one.
  const double late = now + 0.013;
  pacer.Started(late);
  now = late + 0.003;
  EXPECT_NEAR(now + pacer.Wait(now), late + 0.8 * period, 1e-9);
  // And the grid is back within a few frames.
  now = late + 0.8 * period;
  for (int i = 0; i < 3; ++i) {
    pacer.Started(now);
    now += 0.003;
    now += pacer.Wait(now);
  }
  pacer.Started(now);
  now += 0.003;
  EXPECT_NEAR(now + pacer.Wait(now), 0.003 + 6 * period, 1e-9);
}

}  // namespace
}  // namespace tb
