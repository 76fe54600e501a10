#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/resolution_governor.h"
#include "engine/time/frame_times.h"
#include "engine/time/wall_clock_steps.h"

namespace tb {

// The wall clock of a windowed run: how many 1/60 s steps each drawn frame runs, the
// drawing resolution the frames can afford, and the frame-time report (--frame-times).
// Headless runs have none of it; they step once a frame, as fast as they can.
class WindowFrames {
 public:
  using Clock = std::chrono::steady_clock;

  // Opens the report file when one is named; false with `error` set when it cannot.
  bool Open(const std::string& reportFile, std::string& error);
  // At the start of a frame: the steps to run now.
  int Begin();
  // After the frame's last step: `drew` when it reached the screen, handed over at
  // `shown` (a frame may go on working after that). Returns the resolution drop the next
  // frames should draw at.
  int End(int steps, bool drew, Clock::time_point shown);
  // Frames stopped (a hidden page) or showed nothing: the next one takes a single step.
  void Restart() { _steps.Restart(); }
  // Figures for the summary line: game seconds per wall second from the first drawn
  // frame to the last, frame interval and work times.
  nlohmann::ordered_json Summary() const;

 private:
  static double Seconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
  }

  WallClockSteps _steps;
  ResolutionGovernor _governor;
  FrameTimes _times;
  Clock::time_point _frameStart;
  // Starts of the first and the last drawn frame, and the steps run after the first.
  std::optional<Clock::time_point> _firstStart;
  Clock::time_point _lastStart;
  Clock::time_point _lastShown;
  int64_t _stepsAfterFirst = 0;
  bool _report = false;
};

}  // namespace tb
