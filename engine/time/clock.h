#pragma once

#include <cstdint>

namespace tb {

// Every clock counts whole ticks of 1/6000 s: every duration the game uses, the frame
// (1/60 s) and the physics step (0.02 s) are whole ticks, so six frames make exactly 0.1 s.
inline constexpr int64_t kTicksPerSecond = 6000;
inline constexpr int64_t kFrameTicks = 100;
inline constexpr int64_t kPhysicsStepTicks = 120;

// Seconds to ticks, rounded to the nearest tick.
int64_t SecondsToTicks(double seconds);
inline double TicksToSeconds(int64_t ticks) {
  return static_cast<double>(ticks) / kTicksPerSecond;
}

// The engine's clocks. Every frame the unscaled clock advances by exactly one frame and
// the scaled clock by a frame times the time scale (fractions of a tick carry over, so
// any scale is exact on average and 0 and 1 are exact always). Physics steps are due
// whenever the physics clock lags the scaled clock by a whole step.
class Clock {
 public:
  // The current engine's.
  static Clock& Current();
  // Null when there is no engine (or it has no clocks).
  static Clock* CurrentOrNull();

  void BeginFrame();
  bool StepDue() const { return _fixedTicks + kPhysicsStepTicks <= _scaledTicks; }
  void BeginStep() {
    _fixedTicks += kPhysicsStepTicks;
    _inStep = true;
  }
  void EndStep() { _inStep = false; }

  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }

  int64_t Frame() const { return _frame; }
  int64_t UnscaledTicks() const { return _unscaledTicks; }
  int64_t ScaledTicks() const { return _scaledTicks; }
  int64_t FixedTicks() const { return _fixedTicks; }
  int64_t FrameScaledTicks() const { return _frameScaledTicks; }
  bool InStep() const { return _inStep; }
  // "Now" on the scaled clock: the physics clock inside physics-step work, else the frame's.
  int64_t NowTicks() const { return _inStep ? _fixedTicks : _scaledTicks; }

 private:
  int64_t _frame = 0;
  int64_t _unscaledTicks = 0;
  int64_t _scaledTicks = 0;
  int64_t _fixedTicks = 0;
  int64_t _frameScaledTicks = 0;
  double _carry = 0;
  float _timeScale = 1;
  bool _inStep = false;
};

}  // namespace tb
