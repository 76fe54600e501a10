/*
 * Ties timers and sequences to the life of the behaviour that owns them, passing its id to the
 * timer queue and the sequence scheduler. Delays become absolute ticks on the clock's current
 * time, which inside a physics step is the physics clock.
 */
#include "engine/time/scene/timed_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/scene/sequence_scheduler.h"
#include "engine/time/scene/timer_queue.h"

namespace tb {

void TimedBehaviour::Refresh() {
  // Before the base's OnDisable: by then the object's sequences are over.
  if (_sequenceCount > 0 && !OwnerLive()) SequenceScheduler::Current().StopOwner(Id());
  Behaviour::Refresh();
}

void TimedBehaviour::Release() {
  Behaviour::Release();
  TimerQueue::Current().CancelAll(Id());
  if (_sequenceCount > 0) {
    SequenceScheduler& sequences = SequenceScheduler::Current();
    sequences.StopOwner(Id());
    // Does nothing when called from inside a running sequence; the stopped frames are then freed
    // by a later Collect.
    sequences.Collect();
  }
}

void TimedBehaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
  TimerQueue::Current().Schedule(
      Id(), std::move(name), Clock::Current().NowTicks() + SecondsToTicks(delay), 0, std::move(fn));
}

void TimedBehaviour::InvokeRepeating(std::string name, float firstDelay, float interval,
                                     std::function<void()> fn) {
  // Tested after rounding, so a tiny positive interval counts as zero too: 0.00005 s is 0.3 ticks,
  // which rounds to 0.
  int64_t step = SecondsToTicks(interval);
  if (step <= 0) {
    Log::Error("InvokeRepeating " + name + ": the interval must be positive; calling once");
  }
  TimerQueue::Current().Schedule(Id(), std::move(name),
                                 Clock::Current().NowTicks() + SecondsToTicks(firstDelay),
                                 step > 0 ? step : 0, std::move(fn));
}

void TimedBehaviour::CancelInvoke(std::string_view name) {
  TimerQueue::Current().Cancel(Id(), name);
}

void TimedBehaviour::CancelInvoke() {
  TimerQueue::Current().CancelAll(Id());
}

bool TimedBehaviour::IsInvoking(std::string_view name) const {
  return TimerQueue::Current().IsPending(Id(), name);
}

void TimedBehaviour::StartSequence(Sequence sequence) {
  if (!OwnerLive()) {
    Log::Error("StartSequence: " + Owner().Name() + " is not active");
    // The body has not begun, and `sequence` destroys its frame on return.
    return;
  }
  SequenceScheduler::Current().Start(*this, std::move(sequence));
}

// A sequence that calls this on its own owner still runs on to its next wait.
void TimedBehaviour::StopAllSequences() {
  if (_sequenceCount > 0) SequenceScheduler::Current().StopOwner(Id());
}

}  // namespace tb
