#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/scene/animation_clip.h"

namespace tb {

// Plays named states (the art's animation clips) on the SpriteRenderer of its object, on
// the scaled game clock.
//
// Rules:
// - Play(state) shows the state's first frame at once and advances from the next frame.
// - Every time the object is switched on, the current state restarts from its first
//   frame (a pooled explosion is reused from the start).
// - The completion listeners run once per play: when a one-shot state has shown its last
//   frame for a full frame time, or when a looping state finishes its first cycle. A
//   one-shot state then holds its last frame.
class Animator : public Behaviour {
 public:
  using CompletionListener = std::function<void(Animator&)>;

  Animator() = default;
  // A copy has the states and the current state, and starts from frame 0. Listeners are
  // not copied (they usually hold the original's behaviours): add them in Awake.
  Animator(const Animator& other)
      : Behaviour(other), _states(other._states), _state(other._state) {}

  // States are clips kept alive for the run by the art library; the first one added is
  // the state an animator starts in.
  void AddState(const AnimationClip* clip);
  bool HasState(std::string_view name) const;
  void Play(std::string_view state);
  const std::string& CurrentState() const;
  void AddCompletionListener(CompletionListener listener) {
    _listeners.push_back(std::move(listener));
  }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  const AnimationClip* Find(std::string_view name) const;
  void Restart();
  void Show();

  std::vector<const AnimationClip*> _states;
  const AnimationClip* _state = nullptr;
  std::vector<CompletionListener> _listeners;
  int64_t _elapsedTicks = 0;
  int64_t _startedFrame = -1;  // the engine frame of the last (re)start
  int _frame = 0;
  bool _completed = false;
};

}  // namespace tb
