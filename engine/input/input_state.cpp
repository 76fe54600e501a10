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
  if (_source) _source(frame, *this);
  _applying.clear();
  _applying.swap(_queue);
  for (const InputEvent& e : _applying) Apply(e);
  _applying.clear();
}

void InputState::Apply(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::Key) {
    int i = Index(e.key);
    if (e.down == _held[i]) return;  // an OS repeat, or a release of a key not held
    if (_recorder) _recorder(_frame, e);
    _held[i] = e.down;
    if (e.down) {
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
  _stepLatch = _pendingLatch;
  _pendingLatch.fill(false);
}

void InputState::EndPhysicsStep() {
  _stepLatch.fill(false);
}

void InputState::Clear() {
  _held.fill(false);
  _down.fill(false);
  _up.fill(false);
  _pendingLatch.fill(false);
  _stepLatch.fill(false);
  _queue.clear();
  _framePointers.clear();
  _pointers.clear();
}

InputState& Input::State() {
  return *EngineCore::Current().Find<InputState>();
}

}  // namespace tb
