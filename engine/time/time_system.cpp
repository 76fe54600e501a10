/*
 * Attaches the clock, timers and sequence scheduler to an engine and hooks them into its frame
 * phases. The Current accessors look up those same objects in the current engine and dereference
 * the result at once, so AttachTimeSystems must have run on it first.
 */
#include "engine/time/time_system.h"

#include "engine/core/engine_core.h"
#include "engine/time/clock.h"
#include "engine/time/sequence_scheduler.h"
#include "engine/time/timer_queue.h"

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

void AttachTimeSystems(EngineCore& engine) {
  Clock& clock = engine.Attach<Clock>();
  TimerQueue& timers = engine.Attach<TimerQueue>();
  SequenceScheduler& sequences = engine.Attach<SequenceScheduler>();
  // The lambdas outlive this call. Capturing the local references reaches the attached objects
  // themselves, but this pointer is a local variable and has to be copied.
  EngineCore* core = &engine;

  engine.SetPhase(FramePhase::AdvanceClocks, [&clock] { clock.BeginFrame(); });
  engine.SetStepDue([&clock] { return clock.StepDue(); });
  engine.SetPhase(FramePhase::StepBegin, [&clock] { clock.BeginStep(); });
  engine.SetPhase(FramePhase::StepWaits, [&, core] {
    sequences.Resume(SequenceWait::PhysicsStep, core->PhaseSerial(), clock.NowTicks());
  });
  engine.SetPhase(FramePhase::StepEnd, [&clock] { clock.EndStep(); });
  engine.SetPhase(FramePhase::Timers, [&] { timers.RunDue(clock.ScaledTicks()); });
  engine.SetPhase(FramePhase::Waits, [&, core] {
    sequences.Resume(SequenceWait::Seconds, core->PhaseSerial(), clock.ScaledTicks());
    // Runs after the second-waits; a sequence that has just gone from WaitSeconds to WaitUntil
    // carries this phase's serial and is left for later.
    sequences.Resume(SequenceWait::Until, core->PhaseSerial(), clock.ScaledTicks());
  });
  engine.SetPhase(FramePhase::EndOfFrameWaits, [&, core] {
    sequences.Resume(SequenceWait::EndOfFrame, core->PhaseSerial(), clock.ScaledTicks());
  });
  // Resume collects too; this pass also frees sequences stopped since the last one.
  engine.SetPhase(FramePhase::AfterCleanup, [&sequences] { sequences.Collect(); });
}

}  // namespace tb
