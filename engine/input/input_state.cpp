/*
 * Collects queued input and applies it in order at the start of a frame. BeginFrame lets the
 * source add its events, then passes the queue to Apply, which updates the merged keys, the keys
 * of each source and the pointers. Presses are also latched for physics: BeginStep hands the
 * waiting ones to the step and EndPhysicsStep drops them, so the two must bracket a step.
 */
#include "engine/input/input_state.h"

#include <algorithm>

#include "engine/core/engine_core.h"
#include "engine/time/clock.h"

namespace tb {

void InputState::QueueKey(tb::Key key, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.down = down;
  _queue.push_back(e);
}

void InputState::QueuePointer(PointerEvent event) {
  InputEvent e;
  e.kind = InputEvent::Kind::Pointer;
  e.pointer = event;
  _queue.push_back(e);
}

void InputState::Queue(const InputEvent& event) {
  _queue.push_back(event);
}

void InputState::SetSource(std::function<void(int64_t, InputState&)> source) {
  _source = std::move(source);
}

void InputState::SetRecorder(std::function<void(int64_t, const InputEvent&)> recorder) {
  _recorder = std::move(recorder);
}

void InputState::BeginFrame(int64_t frame) {
  _frame = frame;
  _down.fill(false);
  _up.fill(false);
  _framePointers.clear();
  // Runs before the swap, so what it queues is applied in this frame, after events already
  // waiting.
  if (_source) _source(frame, *this);
  _applying.clear();
  // Swapped out first, so an event queued while these are applied waits for the next frame and
  // cannot disturb the loop.
  _applying.swap(_queue);
  for (const InputEvent& e : _applying) Apply(e);
  _applying.clear();
}

bool InputState::PadKey(int pad, tb::Key key) const {
  return pad >= 0 && pad < kMaxPads && _srcHeld[1 + pad][Index(key)];
}

bool InputState::PadDownInStep(int pad, tb::Key key) const {
  return pad >= 0 && pad < kMaxPads && _srcStep[1 + pad][Index(key)];
}

void InputState::Apply(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::Pad) {
    const bool pad = e.kind == InputEvent::Kind::Pad;
    if (pad && (e.pad < 0 || e.pad >= kMaxPads || Index(e.key) >= kPadKeyCount)) return;
    const int i = Index(e.key);
    const size_t source = pad ? 1 + static_cast<size_t>(e.pad) : 0;
    bool& own = _srcHeld[source][i];
    if (e.down == own) return;  // an OS repeat, or a release of a key not held
    if (_recorder) _recorder(_frame, e);
    own = e.down;
    // Latched before the merged check below: with Space held on the keyboard, a press on pad 0
    // still reaches PadDownInStep, though it is no new KeyDown.
    if (e.down) _srcPending[source][i] = true;
    bool held = false;
    for (const Keys& keys : _srcHeld) held = held || keys[i];
    if (held == _held[i]) return;  // another source holds it still, or held it already
    _held[i] = held;
    if (held) {
      _down[i] = true;
      _pendingLatch[i] = true;
    } else {
      _up[i] = true;
    }
    return;
  }
  if (_recorder) _recorder(_frame, e);
  const PointerEvent& p = e.pointer;
  _lastPosition = p.position;
  _framePointers.push_back(p);
  auto it = std::find_if(_pointers.begin(), _pointers.end(),
                         [&](const Pointer& q) { return q.id == p.id; });
  // A move or up for an id that is not down still counts for PointerEvents and the last position,
  // but adds no pointer.
  switch (p.phase) {
    case PointerPhase::Down:
      if (it == _pointers.end()) {
        _pointers.push_back({p.id, p.position});
      } else {
        it->position = p.position;
      }
      break;
    case PointerPhase::Move:
      if (it != _pointers.end()) it->position = p.position;
      break;
    case PointerPhase::Up:
      if (it != _pointers.end()) _pointers.erase(it);
      break;
  }
}

void InputState::BeginStep() {
  // The latches are moved, not copied: with two steps in a frame the first sees the press and the
  // second finds nothing waiting.
  _stepLatch = _pendingLatch;
  _pendingLatch.fill(false);
  _srcStep = _srcPending;
  for (Keys& keys : _srcPending) keys.fill(false);
}

void InputState::EndPhysicsStep() {
  _stepLatch.fill(false);
  for (Keys& keys : _srcStep) keys.fill(false);
}

// Held keys end without a KeyUp, and a later release of one is ignored, as its source no longer
// holds it. Source, recorder and last pointer position stay.
void InputState::Clear() {
  _held.fill(false);
  _down.fill(false);
  _up.fill(false);
  _pendingLatch.fill(false);
  _stepLatch.fill(false);
  _srcHeld = {};
  _srcPending = {};
  _srcStep = {};
  _queue.clear();
  _framePointers.clear();
  _pointers.clear();
}

InputState& Input::State() {
  return *EngineCore::Current().Find<InputState>();
}

}  // namespace tb
