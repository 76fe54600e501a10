#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tb {

// How many fixed steps of game time a drawn frame runs, so the game keeps to the wall
// clock when drawing is slower than the step rate. Every step stays exactly one period
// (a replay steps the same game one frame at a time and ends identical); only how many
// run between two drawn frames follows the clock. Past `maxSteps` a frame the game slows
// down instead of catching up, so a long stall never comes back as a burst.
class WallClockSteps {
 public:
  explicit WallClockSteps(double stepsPerSecond = 60, int maxSteps = 4)
      : _period(1.0 / stepsPerSecond), _maxSteps(maxSteps) {}

  // Steps due at `now` (monotonic seconds). The first call, and the first after Restart,
  // gives one. A frame a little early still takes its step: a display's jitter around the
  // step rate must not alternate frames of none and two. So does one that comes most of a
  // period after the last while the game is not ahead of the clock: after a late frame
  // took two steps (one a little early), the frame that catches up with the display's
  // pace comes sooner than a period, and a frame of none would show nothing new for two.
  int Due(double now) {
    if (!_started) {
      _started = true;
      _last = now;
      return 1;
    }
    const double gap = std::max(0.0, now - _last);
    _owed += gap;
    _last = now;
    int steps = std::clamp(static_cast<int>(std::floor(_owed / _period + kEarly)), 0, _maxSteps);
    if (steps == 0 && gap >= (1 - kEarly) * _period && _owed >= 0) steps = 1;
    _owed -= steps * _period;
    if (steps == _maxSteps && _owed > 0) {
      _dropped += _owed;
      _owed = 0;
    }
    return steps;
  }
  // Frames stopped for a while (a hidden page, a frame that showed nothing): the next
  // frame takes one step, as the first did.
  void Restart() {
    _started = false;
    _owed = 0;
  }
  // Wall time the cap let go by without game time: how far the game fell behind.
  double Dropped() const { return _dropped; }
  double Period() const { return _period; }
  int MaxSteps() const { return _maxSteps; }

 private:
  static constexpr double kEarly = 0.25;  // of a period
  double _period;
  int _maxSteps;
  bool _started = false;
  double _last = 0;
  double _owed = 0;
  double _dropped = 0;
};

}  // namespace tb
