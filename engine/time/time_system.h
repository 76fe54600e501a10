#pragma once

namespace tb {

class EngineCore;

// Attaches the clocks, the named timers and the timed sequences to `engine` and fills
// their slots of its frame: the clocks advance first and pace the physics steps, timers
// and second-waits follow Update, the other waits their own slots.
void AttachTimeSystems(EngineCore& engine);

}  // namespace tb
