#pragma once

#include "engine/core/engine_core.h"
#include "engine/input/input_state.h"
#include "engine/time/clock.h"

namespace tb {

class PhysicsScene;
class SequenceScheduler;
class TimerQueue;
class TweenManager;

// The engine of one run: the core (objects, scenes, the lifecycle and the frame order,
// see EngineCore) with the clocks, named timers, timed sequences, input, physics and
// tweens attached, each filling its own slots of the frame. Engine::Current() is the most
// recently constructed engine still alive; tests make a fresh one per test.
class Engine final : public EngineCore {
 public:
  Engine();
  ~Engine();

  static Engine& Current() { return static_cast<Engine&>(EngineCore::Current()); }
  static Engine* CurrentOrNull() { return static_cast<Engine*>(EngineCore::CurrentOrNull()); }

  Clock& GetClock() { return *_clock; }
  InputState& GetInput() { return *_input; }
  TimerQueue& GetTimers() { return *_timers; }
  SequenceScheduler& GetSequences() { return *_sequences; }
  TweenManager& GetTweens() { return *_tweens; }
  PhysicsScene& GetPhysics() { return *_physics; }

 private:
  Clock* _clock;
  InputState* _input;
  TimerQueue* _timers;
  SequenceScheduler* _sequences;
  TweenManager* _tweens;
  PhysicsScene* _physics;
};

}  // namespace tb
