#include "engine/core/behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"
#include "engine/time/sequence_scheduler.h"
#include "engine/time/timer_queue.h"

namespace tb {

bool Behaviour::IsActiveAndEnabled() const {
  return _live;
}

void Behaviour::Refresh() {
  Engine& engine = Engine::Current();
  if (Marked() || Owner().Marked()) {
    // Destroyed: out of every list at once; OnDisable and OnDestroy follow at the end of
    // the frame (Release).
    engine.UnregisterBehaviour(*this);
    if (_sequenceCount > 0) engine.GetSequences().StopOwner(Id());
    return;
  }
  if (!OwnerLive()) {
    if (_sequenceCount > 0) engine.GetSequences().StopOwner(Id());
  } else if (!_awoken) {
    _awoken = true;
    GuardedCall("Awake", [this] { Awake(); });
  }
  // Awake may have switched things off again; decide from the state as it is now.
  bool want = OwnerLive() && IsEnabled();
  if (want && !_live) {
    _live = true;
    engine.RegisterBehaviour(*this);
    if (!_started) engine.QueueStart(*this);
    GuardedCall("OnEnable", [this] { OnEnable(); });
  } else if (!want && _live) {
    _live = false;
    engine.UnregisterBehaviour(*this);
    GuardedCall("OnDisable", [this] { OnDisable(); });
  }
}

void Behaviour::Release() {
  Engine& engine = Engine::Current();
  engine.UnregisterBehaviour(*this);
  engine.DequeueStart(*this);
  if (_live) {
    _live = false;
    GuardedCall("OnDisable", [this] { OnDisable(); });
  }
  if (_awoken) GuardedCall("OnDestroy", [this] { OnDestroy(); });
  engine.GetTimers().CancelAll(Id());
  if (_sequenceCount > 0) {
    engine.GetSequences().StopOwner(Id());
    engine.GetSequences().Collect();
  }
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
  Engine& engine = Engine::Current();
  engine.GetTimers().Schedule(Id(), std::move(name),
                              engine.GetClock().NowTicks() + SecondsToTicks(delay), 0,
                              std::move(fn));
}

void Behaviour::InvokeRepeating(std::string name, float firstDelay, float interval,
                                std::function<void()> fn) {
  Engine& engine = Engine::Current();
  int64_t step = SecondsToTicks(interval);
  if (step <= 0) {
    Log::Error("InvokeRepeating " + name + ": the interval must be positive; calling once");
  }
  engine.GetTimers().Schedule(Id(), std::move(name),
                              engine.GetClock().NowTicks() + SecondsToTicks(firstDelay),
                              step > 0 ? step : 0, std::move(fn));
}

void Behaviour::CancelInvoke(std::string_view name) {
  Engine::Current().GetTimers().Cancel(Id(), name);
}

void Behaviour::CancelInvoke() {
  Engine::Current().GetTimers().CancelAll(Id());
}

bool Behaviour::IsInvoking(std::string_view name) const {
  return Engine::Current().GetTimers().IsPending(Id(), name);
}

void Behaviour::StartSequence(Sequence sequence) {
  if (!OwnerLive()) {
    Log::Error("StartSequence: " + Owner().Name() + " is not active");
    return;
  }
  Engine::Current().GetSequences().Start(*this, std::move(sequence));
}

void Behaviour::StopAllSequences() {
  if (_sequenceCount > 0) Engine::Current().GetSequences().StopOwner(Id());
}

}  // namespace tb
