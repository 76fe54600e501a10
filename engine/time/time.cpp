/*
 * Offers the current engine's Clock to callers in float seconds, converting from ticks on each
 * call and keeping no state of its own.
 */
#include "engine/time/time.h"

#include "engine/time/clock.h"

namespace tb {

namespace {
Clock& C() {
  return Clock::Current();
}
float Seconds(int64_t ticks) {
  return static_cast<float>(TicksToSeconds(ticks));
}
}  // namespace

float Time::DeltaTime() {
  // At time scale 0.5 a frame is 50 ticks, about 0.0083 s, while a step stays 120 ticks.
  return C().InStep() ? Seconds(kPhysicsStepTicks) : Seconds(C().FrameScaledTicks());
}
float Time::UnscaledDeltaTime() {
  return Seconds(kFrameTicks);
}
float Time::FixedDeltaTime() {
  return Seconds(kPhysicsStepTicks);
}
float Time::GameTime() {
  return Seconds(C().NowTicks());
}
float Time::UnscaledTime() {
  return Seconds(C().UnscaledTicks());
}
float Time::RealtimeSinceStartup() {
  return Seconds(C().UnscaledTicks());
}
float Time::TimeScale() {
  return C().TimeScale();
}
void Time::SetTimeScale(float scale) {
  C().SetTimeScale(scale);
}
int64_t Time::FrameCount() {
  return C().Frame();
}

}  // namespace tb
