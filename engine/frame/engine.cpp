#include "engine/frame/engine.h"

namespace tb {

Engine::Engine() : _ui(*this) {
  SetSystem(&_clock);
  SetSystem(&_timers);
  SetSystem(&_sequences);
  SetSystem(&_input);
  SetSystem(&_physics);
  SetSystem(&_tweens);
  SetSystem(&_ui);
}

// The objects' OnDisable and OnDestroy may still reach the engine as an Engine, and its
// systems: they go first, while everything is whole.
Engine::~Engine() {
  Shutdown();
}

}  // namespace tb
