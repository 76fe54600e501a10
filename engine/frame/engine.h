#pragma once

#include <cstdint>

#include "engine/core/engine_core.h"
#include "engine/input/input_state.h"
#include "engine/physics/scene/physics_scene.h"
#include "engine/time/clock.h"
#include "engine/time/scene/sequence_scheduler.h"
#include "engine/time/scene/timer_queue.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"

namespace tb {

class NetService;
class PreferenceStore;
class SceneRenderer;

// The engine of one run: the core (objects, scenes, the lifecycle) and every system a run
// has, which it owns, lists on the core by type, and works in one frame (Frame, below).
// Engine::Current() is the most recently constructed engine still alive; tests make a
// fresh one per test.
class Engine final : public EngineCore {
 public:
  Engine();
  ~Engine();

  static Engine& Current() { return static_cast<Engine&>(EngineCore::Current()); }
  static Engine* CurrentOrNull() { return static_cast<Engine*>(EngineCore::CurrentOrNull()); }

  Clock& GetClock() { return _clock; }
  InputState& GetInput() { return _input; }
  SequenceScheduler& GetSequences() { return _sequences; }
  TweenManager& GetTweens() { return _tweens; }

  // The run's network service and preference store are made before the engine (the
  // requests of objects still alive when it goes are cancelled into the service, and the
  // store is flushed once more after it) and lent to it: the frame polls the one and
  // commits the other. Null (the default, as in most tests) leaves that call out.
  void SetNetwork(NetService* net) { _net = net; }
  void SetPreferences(PreferenceStore* preferences) { _preferences = preferences; }

  // One frame: exactly 1/60 s of unscaled time. See engine/frame/frame.cpp for its order.
  void Frame();
  void RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) Frame();
  }

 private:
  void PhysicsStep();
  void Draw();

  // In the order they are made; destroyed the other way round, after the objects.
  Clock _clock;
  TimerQueue _timers;
  SequenceScheduler _sequences;
  InputState _input;
  PhysicsScene _physics;
  TweenManager _tweens;
  UiSystem _ui;
  NetService* _net = nullptr;
  PreferenceStore* _preferences = nullptr;
};

}  // namespace tb
