#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/time/scene/sequence.h"

namespace tb {

// A behaviour that schedules named calls on itself and runs timed sequences.
//
// Named timers (Invoke*) run on the scaled clock, keep running while the object is
// switched off or the behaviour disabled, and stop when it is destroyed. A repeating
// timer's next due time is the previous due time plus the interval (no drift). Scheduling
// again never cancels an earlier schedule of the same name; CancelInvoke(name) cancels
// every pending call of that name, also from inside that timer's own callback. A timer
// fires in the first frame whose scaled time has reached its due time, at most once a
// frame.
//
// Sequences stop (see Sequence) when the object is switched off or destroyed; disabling
// the behaviour alone leaves them running.
class TimedBehaviour : public Behaviour {
 public:
  void Invoke(std::string name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, float firstDelay, float interval,
                       std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();  // every timer of this behaviour
  bool IsInvoking(std::string_view name) const;

  // Runs the sequence at once up to its first wait; see Sequence for the rules. Logs an
  // error and drops it when the owner is not active in hierarchy.
  void StartSequence(Sequence sequence);
  void StopAllSequences();

 protected:
  TimedBehaviour() = default;
  TimedBehaviour(const TimedBehaviour& other) : Behaviour(other) {}

  void Refresh() override;
  void Release() override;

 private:
  friend class SequenceScheduler;
  int _sequenceCount = 0;
};

}  // namespace tb
