#include "engine/frame/engine.h"

#include "engine/physics/physics_scene.h"
#include "engine/time/sequence_scheduler.h"
#include "engine/time/time_system.h"
#include "engine/time/timer_queue.h"
#include "engine/tween/tween_manager.h"

namespace tb {

Engine::Engine() {
  // The clocks first: the others read them.
  AttachTimeSystems(*this);
  AttachInput(*this);
  AttachPhysics(*this);
  AttachTweens(*this);
  _clock = Find<Clock>();
  _input = Find<InputState>();
  _timers = Find<TimerQueue>();
  _sequences = Find<SequenceScheduler>();
  _tweens = Find<TweenManager>();
  _physics = Find<PhysicsScene>();
}

// The objects' OnDisable and OnDestroy may still reach the engine as an Engine.
Engine::~Engine() {
  Shutdown();
}

}  // namespace tb
