#pragma once

namespace tb {

// Keeps frames from starting more often than the game's rate. Every frame is exactly one
// step of game time, so a fast display must not speed the game up; a slow machine slows
// it down instead of skipping (no burst of catch-up frames after a stall).
class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond = 60) : _period(1.0 / framesPerSecond) {}

  // Call once a frame, after presenting, with a monotonic time in seconds; returns how long
  // to wait before the next frame starts.
  double Wait(double now) {
    if (!_started) {
      _started = true;
      _next = now;
    }
    _next += _period;
    // Fallen behind by more than a couple of frames: start counting again from now.
    if (now - _next > 2 * _period) _next = now;
    const double wait = _next - now;
    return wait > 0 ? wait : 0;
  }

 private:
  double _period;
  double _next = 0;
  bool _started = false;
};

}  // namespace tb
