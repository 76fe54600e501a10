/*
 * Rounds seconds to ticks and advances the frame count and the frame clocks.
 */
#include "engine/time/clock.h"

#include <cmath>

namespace tb {

int64_t SecondsToTicks(double seconds) {
  return static_cast<int64_t>(std::llround(seconds * kTicksPerSecond));
}

void Clock::BeginFrame() {
  ++_frame;
  _unscaledTicks += kFrameTicks;
  double exact = static_cast<double>(kFrameTicks) * _timeScale + _carry;
  int64_t whole = static_cast<int64_t>(std::floor(exact));
  // At scale 0.125 a frame is 12.5 ticks: 12 now with 0.5 carried, then 13.
  _carry = exact - static_cast<double>(whole);
  _frameScaledTicks = whole;
  _scaledTicks += whole;
}

}  // namespace tb
