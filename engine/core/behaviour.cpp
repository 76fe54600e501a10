#include "engine/core/behaviour.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"

namespace tb {

bool Behaviour::IsActiveAndEnabled() const {
  return _live;
}

void Behaviour::Refresh() {
  EngineCore& engine = EngineCore::Current();
  if (Marked() || Owner().Marked()) {
    // Destroyed: out of every list at once; OnDisable and OnDestroy follow at the end of
    // the frame (Release).
    engine.UnregisterBehaviour(*this);
    return;
  }
  if (OwnerLive() && !_awoken) {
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
  EngineCore& engine = EngineCore::Current();
  engine.UnregisterBehaviour(*this);
  engine.DequeueStart(*this);
  if (_live) {
    _live = false;
    GuardedCall("OnDisable", [this] { OnDisable(); });
  }
  if (_awoken) GuardedCall("OnDestroy", [this] { OnDestroy(); });
}

}  // namespace tb
