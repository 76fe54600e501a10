#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/engine_object.h"

namespace tb {

enum class SequenceWait : uint8_t { None, Seconds, PhysicsStep, EndOfFrame, Until };

// A timed sequence: a C++20 coroutine owned by the behaviour that starts it
// (TimedBehaviour::StartSequence). Write it as a member function returning Sequence and use
// co_await WaitSeconds / WaitPhysicsStep / WaitEndOfFrame / WaitUntil inside.
//
// Rules:
// - StartSequence runs the body at once, up to its first wait.
// - Waits: WaitSeconds on the scaled clock, from the current time (the physics clock in
//   physics-step work), resumed in the frame whose time reaches it; WaitPhysicsStep
//   resumes after the contacts of the next physics step that begins after the wait;
//   WaitEndOfFrame after the tweens of the frame; WaitUntil checks its condition once a
//   frame, after the timers. A wait never resumes in the same phase it was entered in.
// - When the owner's object is switched off or destroyed, the sequence is never resumed
//   again; the run in progress carries on to its next wait. A frame is never freed while
//   it executes.
// - An exception escaping the body is logged and ends the sequence.
// Captures: member coroutines may use `this`; lambdas made coroutines must not capture
// by reference anything that dies before the sequence does.
class Sequence {
 public:
  struct promise_type {
    ObjectId owner = kNoObject;
    SequenceWait wait = SequenceWait::None;
    int64_t due = 0;      // Seconds: scaled tick
    uint64_t serial = 0;  // phase serial at the time the wait began
    std::function<bool()> until;
    bool stopped = false;
    bool running = false;
    bool done = false;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : _handle(handle) {}
  Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Sequence() {
    if (_handle) _handle.destroy();
  }
  // Hands the coroutine over (to the engine's scheduler).
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  Handle _handle;
};

// Awaitables. Only valid inside a Sequence.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle);
  void await_resume() const noexcept {}
};

}  // namespace tb
