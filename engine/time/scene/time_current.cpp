/*
 * Finds the clock, timer queue and scheduler in the current engine. The Current() functions
 * dereference the result unchecked, so they need an engine holding that part; CurrentOrNull()
 * allows for neither.
 */
#include "engine/core/engine_core.h"
#include "engine/time/clock.h"
#include "engine/time/scene/sequence_scheduler.h"
#include "engine/time/scene/timer_queue.h"

namespace tb {

Clock& Clock::Current() {
  return *EngineCore::Current().Find<Clock>();
}

Clock* Clock::CurrentOrNull() {
  EngineCore* engine = EngineCore::CurrentOrNull();
  return engine ? engine->Find<Clock>() : nullptr;
}

TimerQueue& TimerQueue::Current() {
  return *EngineCore::Current().Find<TimerQueue>();
}

SequenceScheduler& SequenceScheduler::Current() {
  return *EngineCore::Current().Find<SequenceScheduler>();
}

}  // namespace tb
