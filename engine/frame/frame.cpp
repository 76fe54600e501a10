#include "engine/frame/engine.h"
#include "engine/net/net_service.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/storage/preference_store.h"

namespace tb {

// The whole of a frame, in its order. Each BeginPhase starts a phase: work added during
// one (a behaviour enabled during Update, a wait entered while waits of its kind resume)
// is picked up by the next occurrence of that phase, not the current one; tweens are the
// exception: one made before or during the tweens' turn advances in it.
void Engine::Frame() {
  // The clocks: unscaled by 1/60 s, scaled by 1/60 s times the time scale.
  _clock.BeginFrame();

  // Input: the queued events reach the input state, then the UI takes its pointers
  // before any game code sees them, then finished requests hand over their results.
  // The input hooks come last (a full-screen advertisement holds the game still there,
  // after its own touches have reached it).
  BeginPhase();
  _input.BeginFrame(_clock.Frame() - 1);
  _ui.Dispatch();
  if (_net) _net->Poll();
  RunHooks(Hook::Input);

  // Every physics step that is due (0.02 s of scaled time each; none while the scale is 0).
  while (_clock.StepDue()) PhysicsStep();

  BeginPhase();
  RunStarts();
  BeginPhase();
  RunUpdates(false);

  BeginPhase();
  _timers.RunDue(_clock.ScaledTicks());

  BeginPhase();
  _sequences.Resume(SequenceWait::Seconds, PhaseSerial(), _clock.ScaledTicks());
  _sequences.Resume(SequenceWait::Until, PhaseSerial(), _clock.ScaledTicks());

  BeginPhase();
  _tweens.Advance(_clock.FrameScaledTicks(), kFrameTicks);

  BeginPhase();
  _sequences.Resume(SequenceWait::EndOfFrame, PhaseSerial(), _clock.ScaledTicks());

  // Deferred destruction and a scene load that is due; then what the frame (its
  // destruction and load included) wrote to the store is committed in one transaction.
  // A frame that loads a scene draws the one it leaves, whole, before the load: drawn
  // after it, the new scene would show what its Starts are about to fill in (the title
  // card's placeholder number, an empty board), and drawing nothing would leave the
  // screen a frame behind.
  BeginPhase();
  const bool loading = CleanUpForLoad();
  if (loading) {
    if (ListSceneLoaded()) Draw();
    LoadDueScene();
  }
  _sequences.Collect();
  if (_preferences) _preferences->Flush();
  RunHooks(Hook::EndOfFrame);
  if (!loading) Draw();
}

void Engine::Draw() {
  if (SceneRenderer* drawing = Find<SceneRenderer>()) drawing->Draw();
  RunHooks(Hook::Draw);
}

// One physics step: FixedUpdate, then the bodies move and contacts begin and end (their
// handlers run here), then the sequences waiting for a step resume and the step's key
// latch clears.
void Engine::PhysicsStep() {
  BeginPhase();
  _clock.BeginStep();
  _input.BeginStep();
  RunUpdates(true);
  _physics.Step();
  _sequences.Resume(SequenceWait::PhysicsStep, PhaseSerial(), _clock.NowTicks());
  _input.EndPhysicsStep();
  _clock.EndStep();
}

}  // namespace tb
