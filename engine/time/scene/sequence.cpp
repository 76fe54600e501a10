/*
 * Suspends and resumes sequences. Each await_suspend records in the promise what the coroutine
 * waits for, and Resume, called with a wait kind and phase serial, continues those whose wait has
 * come due. Stopping only sets a flag; frames are freed in Collect, which does nothing while any
 * sequence is executing.
 */
#include "engine/time/scene/sequence.h"

#include <exception>
#include <string>

#include "engine/core/engine_core.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/scene/sequence_scheduler.h"
#include "engine/time/scene/timed_behaviour.h"

namespace tb {

// Returning normally lets the coroutine reach final_suspend, which sets `done`, so Collect frees
// it like a finished one.
void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("sequence failed");
  }
}

namespace {
void BeginWait(Sequence::Handle handle, SequenceWait kind) {
  auto& p = handle.promise();
  p.wait = kind;
  // Resume skips waits whose serial is not below its own, so a wait cannot end in the phase that
  // began it.
  p.serial = EngineCore::Current().PhaseSerial();
}
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle handle) const {
  BeginWait(handle, SequenceWait::Seconds);
  handle.promise().due = Clock::Current().NowTicks() + SecondsToTicks(seconds);
}

void WaitPhysicsStep::await_suspend(Sequence::Handle handle) const {
  BeginWait(handle, SequenceWait::PhysicsStep);
}

void WaitEndOfFrame::await_suspend(Sequence::Handle handle) const {
  BeginWait(handle, SequenceWait::EndOfFrame);
}

void WaitUntil::await_suspend(Sequence::Handle handle) {
  BeginWait(handle, SequenceWait::Until);
  handle.promise().until = std::move(condition);
}

SequenceScheduler::~SequenceScheduler() {
  for (auto h : _list) {
    if (h) h.destroy();
  }
}

void SequenceScheduler::Start(TimedBehaviour& owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return;
  auto& p = h.promise();
  p.owner = owner.Id();
  ++owner._sequenceCount;
  _list.push_back(h);
  p.running = true;
  // Holds off Collect, so the frame `p` lives in survives even if the body releases its owner.
  ++_resuming;
  h.resume();
  --_resuming;
  p.running = false;
}

void SequenceScheduler::Resume(SequenceWait kind, uint64_t serial, int64_t nowTicks) {
  ++_resuming;
  // Bodies may start sequences, which grows `_list`: those wait for a later call, and indexing
  // stays valid if the vector reallocates.
  size_t n = _list.size();
  for (size_t i = 0; i < n; ++i) {
    Sequence::Handle h = _list[i];
    auto& p = h.promise();
    if (p.done || p.stopped || p.running || p.wait != kind || p.serial >= serial) continue;
    if (kind == SequenceWait::Seconds && p.due > nowTicks) continue;
    if (kind == SequenceWait::Until) {
      bool ready = false;
      GuardedCall("sequence condition", [&] { ready = !p.until || p.until(); });
      if (!ready) continue;
      p.until = nullptr;
    }
    // Cleared before resuming because the body sets its next wait during resume().
    p.wait = SequenceWait::None;
    p.running = true;
    h.resume();
    p.running = false;
  }
  --_resuming;
  Collect();
}

void SequenceScheduler::StopOwner(ObjectId owner) {
  for (auto h : _list) {
    if (h.promise().owner == owner) h.promise().stopped = true;
  }
}

void SequenceScheduler::Collect() {
  if (_resuming > 0) return;
  size_t out = 0;
  for (size_t i = 0; i < _list.size(); ++i) {
    Sequence::Handle h = _list[i];
    auto& p = h.promise();
    if ((p.done || p.stopped) && !p.running) {
      // The owner may already be gone, so it is looked up by id rather than kept as a pointer.
      if (auto* owner = dynamic_cast<TimedBehaviour*>(ResolveObject(p.owner)))
        --owner->_sequenceCount;
      h.destroy();
    } else {
      // Survivors slide down in place, which keeps start order.
      _list[out++] = h;
    }
  }
  _list.resize(out);
}

}  // namespace tb
