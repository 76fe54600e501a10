#pragma once

#include <cstdint>

namespace tb {

// The current engine's clocks, in seconds.
class Time {
 public:
  // The frame's scaled duration in frame work; the physics step's 0.02 s inside
  // physics-step work and contact handlers.
  static float DeltaTime();
  static float UnscaledDeltaTime();  // 1/60 s
  static float FixedDeltaTime();     // 0.02 s
  // Scaled time since start (the physics clock inside physics-step work).
  static float GameTime();
  static float UnscaledTime();
  // Real time since start: frames are exactly 1/60 s, so this is the unscaled time.
  static float RealtimeSinceStartup();
  static float TimeScale();
  // 0 stops scaled timers, scaled tweens, second-waits and physics steps.
  static void SetTimeScale(float scale);
  static int64_t FrameCount();
};

}  // namespace tb
