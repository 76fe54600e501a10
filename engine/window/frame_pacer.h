#pragma once

#include <algorithm>

namespace tb {

// Keeps frames from starting more often than the game's rate. The frames keep to a grid of
// periods, so waits that run over do not slow the rate; a frame that starts late (a sleep
// that overslept, a slow frame) is caught up with, but never by starting the next one
// less than 0.8 of a period after it: the game steps by the wall clock, and a frame that
// close would have no step to run. Fallen behind by more than a couple of frames, the
// grid starts again from now (no burst of frames after a stall).
class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond = 60) : _period(1.0 / framesPerSecond) {}

  // Call once a frame, after presenting, with a monotonic time in seconds; returns how long
  // to wait before the next frame starts.
  double Wait(double now) {
    if (!_started) {
      _started = true;
      _next = now;
      _earliest = now;
    }
    _next += _period;
    // Fallen behind by more than a couple of frames: start counting again from now.
    if (now - _next > 2 * _period) _next = now;
    const double wait = std::max(_next, _earliest) - now;
    return wait > 0 ? wait : 0;
  }
  // When the frame Wait waited for really started.
  void Started(double now) { _earliest = now + kClosest * _period; }
  double Period() const { return _period; }

 private:
  static constexpr double kClosest = 0.8;
  double _period;
  double _next = 0;
  double _earliest = 0;
  bool _started = false;
};

}  // namespace tb
