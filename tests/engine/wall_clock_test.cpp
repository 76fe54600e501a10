#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/time/frame_times.h"
#include "engine/time/wall_clock_steps.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

// Drawn frames every `interval` seconds (plus a ±`jitter` wobble) for `seconds` of wall
// time: the game time the steps add up to, and the most steps one frame ran.
struct Stepped {
  double gameSeconds = 0;
  int most = 0;
  int fewest = 100;
};
Stepped StepFor(WallClockSteps& steps, double interval, double jitter, double seconds) {
  Stepped out;
  double now = 0;
  int n = 0;
  while (now < seconds) {
    const int due = steps.Due(now);
    out.gameSeconds += due * steps.Period();
    if (n++ > 0) {
      out.most = std::max(out.most, due);
      out.fewest = std::min(out.fewest, due);
    }
    now += interval + ((n % 2) ? jitter : -jitter);
  }
  return out;
}

TEST(WallClockSteps, KeepsGameTimeToWallTimeUpToTheCapThenSlows) {
  struct Case {
    double fps;
    double jitter;
    int most;
    int fewest;
    double gamePerWall;
  };
  const Case cases[] = {
      {60, 0.003, 1, 1, 1.0},      // a 60 Hz display's wobble never makes a frame of 0 or 2
      {30, 0.002, 2, 2, 1.0},      // low-power phones: two steps a frame
      {144, 0, 1, 0, 1.0},         // a fast display: some frames step nothing
      {20, 0, 3, 3, 1.0},          //
      {15, 0, 4, 4, 1.0},          // exactly the cap
      {10, 0, 4, 4, 40.0 / 60.0},  // below it the game slows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps");
    WallClockSteps steps(60, 4);
    const Stepped s = StepFor(steps, 1.0 / c.fps, c.jitter, 10);
    EXPECT_EQ(s.most, c.most);
    EXPECT_EQ(s.fewest, c.fewest);
    EXPECT_NEAR(s.gameSeconds / 10, c.gamePerWall, 0.01);
    EXPECT_EQ(steps.Dropped() > 0.1, c.gamePerWall < 1);
  }
}

TEST(WallClockSteps, AStallCostsAtMostTheCapAndARestartStepsOnce) {
  WallClockSteps steps(60, 4);
  EXPECT_EQ(steps.Due(100.0), 1);
  EXPECT_EQ(steps.Due(100.0 + 1.0 / 60), 1);
  EXPECT_EQ(steps.Due(102.0), 4);  // two seconds of stall: no burst of 120 steps
  EXPECT_EQ(steps.Due(102.0 + 1.0 / 60), 1);
  EXPECT_NEAR(steps.Dropped(), 2.0 - 5.0 / 60, 1e-9);
  // A page hidden for a minute comes back with one step, not four.
  steps.Restart();
  EXPECT_EQ(steps.Due(162.0), 1);
  EXPECT_EQ(steps.Due(162.0 + 1.0 / 60), 1);
  // A clock that goes back (it must not, but) owes nothing.
  EXPECT_EQ(steps.Due(150.0), 0);
}

// Seen in a window: a frame 29.2 ms after the first took two steps, the next came 15.4 ms
// later as frames caught up with their pace, and it stepped nothing: nothing new was shown
// for two periods. The game may run up to a period ahead of the clock instead, never more.
TEST(WallClockSteps, TheFrameThatCatchesUpAfterALateOneStillSteps) {
  WallClockSteps steps(60, 4);
  double now = 10.0;
  EXPECT_EQ(steps.Due(now), 1);
  EXPECT_EQ(steps.Due(now += 0.0292), 2);
  EXPECT_EQ(steps.Due(now += 0.0154), 1);
  double game = 3.0 / 60;
  const double start = now - 0.0446;
  for (int i = 0; i < 600; ++i) {
    const int due = steps.Due(now += 1.0 / 60 + ((i % 2) ? 0.002 : -0.002));
    EXPECT_EQ(due, 1) << "frame " << i;
    game += due / 60.0;
  }
  EXPECT_NEAR(game, now - start, 1.0 / 60);
}

TEST(FrameTimes, NearestRankFiguresAndOneLineAFrameOnDisk) {
  testing::TempFolder dir;
  const auto path = dir.Path() / "frames.txt";
  std::string error;
  {
    FrameTimes times;
    ASSERT_TRUE(times.WriteTo(path.string(), error)) << error;
    times.Add(-1, 0.030, 1);  // the first frame has no interval
    for (int ms = 1; ms <= 100; ++ms) times.Add(ms / 1000.0, ms / 2000.0, 2);
    EXPECT_EQ(times.Frames(), 101u);
    EXPECT_DOUBLE_EQ(times.Interval().p50, 50);
    EXPECT_DOUBLE_EQ(times.Interval().p99, 99);
    EXPECT_DOUBLE_EQ(times.Interval().max, 100);
    EXPECT_DOUBLE_EQ(times.Work().max, 50);  // the first frame's 30 ms counts as work
    // Written as they come: readable before the report is closed.
    std::ifstream in(path);
    std::string header, first, last, line;
    std::getline(in, header);
    std::getline(in, first);
    while (std::getline(in, line)) last = line;
    EXPECT_EQ(header, "frame interval_ms work_ms steps");
    EXPECT_EQ(first, "1 0.000 30.000 1");
    EXPECT_EQ(last, "101 100.000 50.000 2");
  }
  FrameTimes none;
  EXPECT_DOUBLE_EQ(none.Interval().max, 0);
  EXPECT_FALSE(none.WriteTo((dir.Path() / "missing" / "f.txt").string(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace tb
