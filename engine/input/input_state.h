#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/vector2.h"

namespace tb {

// Escape is also the device's back key and a gamepad's east button (B); Pause is a
// gamepad's Start and the keyboard's Pause key. A gamepad holds the first seven (its
// d-pad and stick the arrows, its south button Space). The rest are keyboard keys only:
// W A S D and Enter, the two players' own keys, and the other letters and the digits,
// which a player may choose instead in Settings.
enum class Key : uint8_t {
  Up,
  Down,
  Left,
  Right,
  Space,
  Escape,
  Pause,
  W,
  A,
  S,
  D,
  Enter,
  B,
  C,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  T,
  U,
  V,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
};
inline constexpr int kKeyCount = 44;
inline constexpr int kPadKeyCount = 7;
// Gamepads told apart: each one connected takes the lowest free slot.
inline constexpr int kMaxPads = 4;

enum class PointerPhase : uint8_t { Down, Move, Up };

// A finger or the mouse: window pixels, origin top-left; `id` tells fingers apart.
struct PointerEvent {
  int id = 0;
  PointerPhase phase = PointerPhase::Down;
  Vector2 position;
};

// A Key event comes from the keyboard; a Pad event from gamepad slot `pad`, whose `key`
// is one of the first kPadKeyCount keys.
struct InputEvent {
  enum class Kind : uint8_t { Key, Pointer, Pad } kind = Kind::Key;
  Key key = Key::Up;
  bool down = false;
  PointerEvent pointer;
  int pad = 0;
};

// Backend-neutral input. Producers (the platform backend, a replay, the bot, tests) queue
// events at any time; the engine applies them at the start of the next frame, in order,
// so live, recorded and replayed input all take the same path.
//
// Rules:
// - KeyDown/KeyUp are true for the one frame in which the key went down/up. OS key
//   repeats (a down for a key already held) are not new presses.
// - A key is held while the keyboard or any gamepad holds it, so two sources never make
//   two presses; KeyboardKey and PadKey ask one source alone (two players' controls).
// - KeyDownInStep: a press is seen by exactly one physics step, the first one that runs
//   after it, even when the frame it arrived in had none.
// - PointerEvents: the frame's pointer events, in order, for the UI layer to consume.
class InputState {
 public:
  void QueueKey(Key key, bool down);
  void QueuePointer(PointerEvent event);
  void Queue(const InputEvent& event);

  // Called at the start of every frame, before the queue is applied, with the frame
  // number (0 for the first frame): a replay queues that frame's events here.
  void SetSource(std::function<void(int64_t frame, InputState&)> source);
  // Sees every event as it is applied, with its frame number: the recorder.
  void SetRecorder(std::function<void(int64_t frame, const InputEvent&)> recorder);

  bool Key(tb::Key key) const { return _held[Index(key)]; }
  bool KeyDown(tb::Key key) const { return _down[Index(key)]; }
  bool KeyUp(tb::Key key) const { return _up[Index(key)]; }
  bool KeyDownInStep(tb::Key key) const { return _stepLatch[Index(key)]; }
  bool BackPressed() const { return KeyDown(tb::Key::Escape); }
  // One source alone: the keyboard, or gamepad slot `pad` (false for a slot out of range).
  bool KeyboardKey(tb::Key key) const { return _srcHeld[0][Index(key)]; }
  bool KeyboardDownInStep(tb::Key key) const { return _srcStep[0][Index(key)]; }
  bool PadKey(int pad, tb::Key key) const;
  bool PadDownInStep(int pad, tb::Key key) const;

  const std::vector<PointerEvent>& PointerEvents() const { return _framePointers; }
  struct Pointer {
    int id;
    Vector2 position;
  };
  // Pointers currently down, in the order they went down.
  const std::vector<Pointer>& Pointers() const { return _pointers; }
  int TouchCount() const { return static_cast<int>(_pointers.size()); }
  // Last known position of any pointer (the mouse, for a desktop run).
  Vector2 LastPointerPosition() const { return _lastPosition; }

  // Engine side.
  void BeginFrame(int64_t frame);
  void BeginStep();
  void EndPhysicsStep();
  void Clear();

 private:
  static int Index(tb::Key key) { return static_cast<int>(key); }
  void Apply(const InputEvent& event);

  std::array<bool, kKeyCount> _held{};
  std::array<bool, kKeyCount> _down{};
  std::array<bool, kKeyCount> _up{};
  std::array<bool, kKeyCount> _pendingLatch{};  // pressed, not yet seen by a step
  std::array<bool, kKeyCount> _stepLatch{};     // visible during the current step
  // The same per source: [0] the keyboard, [1 + p] gamepad slot p.
  using Keys = std::array<bool, kKeyCount>;
  std::array<Keys, 1 + kMaxPads> _srcHeld{};
  std::array<Keys, 1 + kMaxPads> _srcPending{};
  std::array<Keys, 1 + kMaxPads> _srcStep{};
  std::vector<InputEvent> _queue;
  std::vector<InputEvent> _applying;
  std::vector<PointerEvent> _framePointers;
  std::vector<Pointer> _pointers;
  Vector2 _lastPosition;
  int64_t _frame = 0;
  std::function<void(int64_t, InputState&)> _source;
  std::function<void(int64_t, const InputEvent&)> _recorder;
};

// The current engine's input state.
class Input {
 public:
  static InputState& State();
  static bool GetKey(Key key) { return State().Key(key); }
  static bool GetKeyDown(Key key) { return State().KeyDown(key); }
  static bool GetKeyDownInStep(Key key) { return State().KeyDownInStep(key); }
  static bool GetKeyboardKey(Key key) { return State().KeyboardKey(key); }
  static bool GetKeyboardDownInStep(Key key) { return State().KeyboardDownInStep(key); }
  static bool GetPadKey(int pad, Key key) { return State().PadKey(pad, key); }
  static bool GetPadDownInStep(int pad, Key key) { return State().PadDownInStep(pad, key); }
};

}  // namespace tb
