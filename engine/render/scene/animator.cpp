/*
 * Turns elapsed scaled ticks into a picture index and hands that picture's name to the sprite on
 * the same object. Play, enabling and adding a first state while active all go through Restart,
 * which zeroes the progress that Update then advances.
 */
#include "engine/render/scene/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/time/clock.h"

namespace tb {

// A null clip or a name already present is ignored, so the first clip added under a name stays.
void Animator::AddState(const AnimationClip* clip) {
  if (!clip || HasState(clip->name)) return;
  _states.push_back(clip);
  if (!_state) {
    _state = clip;
    // Already switched on: show it from the start now.
    if (IsActiveAndEnabled()) Restart();
  }
}

const AnimationClip* Animator::Find(std::string_view name) const {
  for (const AnimationClip* clip : _states) {
    if (clip->name == name) return clip;
  }
  return nullptr;
}

bool Animator::HasState(std::string_view name) const {
  return Find(name) != nullptr;
}

const std::string& Animator::CurrentState() const {
  static const std::string kNone;
  return _state ? _state->name : kNone;
}

void Animator::Play(std::string_view state) {
  const AnimationClip* clip = Find(state);
  if (!clip) {
    // The current state plays on undisturbed.
    Log::Error("animator: \"" + Owner().Name() + "\" has no state \"" + std::string(state) + "\"");
    return;
  }
  _state = clip;
  Restart();
}

void Animator::Restart() {
  _elapsedTicks = 0;
  _frame = 0;
  _completed = false;
  const Clock* clock = Clock::CurrentOrNull();
  _startedFrame = clock ? clock->Frame() : -1;
  Show();
}

void Animator::Show() {
  if (!_state || _state->frames.empty()) return;
  if (auto* sprite = Owner().GetComponent<SpriteRenderer>()) {
    sprite->SetPicture(_state->frames[_frame]);
  }
}

void Animator::OnEnable() {
  Restart();
}

void Animator::Update() {
  if (!_state || _state->frames.empty() || _state->framesPerSecond <= 0) return;
  const Clock& clock = Clock::Current();
  // The frame that started the state shows its first picture whole.
  if (clock.Frame() == _startedFrame) return;
  // The index is worked out afresh from the total, so rounding does not build up and a long frame
  // can skip pictures.
  _elapsedTicks += clock.FrameScaledTicks();
  const int count = static_cast<int>(_state->frames.size());
  // Pictures shown so far, whole ones only; exact on the tick clock.
  const auto shown = static_cast<int64_t>(std::floor(
      static_cast<double>(_elapsedTicks) * _state->framesPerSecond / kTicksPerSecond + 1e-9));
  // With 4 pictures at 10 a second, 0.4 s gives shown = 4: the cycle is done, a loop wraps to 0
  // and a one-shot stays on 3.
  const bool cycleDone = shown >= count;
  int frame = _state->loop ? static_cast<int>(shown % count)
                           : static_cast<int>(std::min<int64_t>(shown, count - 1));
  if (frame != _frame) {
    _frame = frame;
    Show();
  }
  if (cycleDone && !_completed) {
    // Set before the listeners run: a Play inside one clears it through Restart, and setting it
    // afterwards would suppress the new state's completion.
    _completed = true;
    // Listeners may switch the object off or play another state.
    const auto listeners = _listeners;
    for (const CompletionListener& listener : listeners) listener(*this);
  }
}

}  // namespace tb
