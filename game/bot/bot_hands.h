#pragma once

#include <optional>

#include "engine/input/input_state.h"
#include "engine/math/vector2.h"
#include "game/combat/move_direction.h"

namespace tb {

// The bot's two fingers on the screen: one on the stick, one on the fire button. They
// only queue pointer events on the input state, the way a touch screen's do, so the game
// cannot tell the bot from a person and a recording of a bot's run needs no bot.
//
// The stick finger changes direction by lifting and landing again on the stick's base,
// then sliding out the new way: the knob then leaves the base straight along that way,
// so the tank never takes a step in a direction between the old and the new one, in any
// joystick mode. The fire finger taps: down in one frame, up in the next.
class BotHands {
 public:
  // Where the controls are this frame, in window pixels.
  struct Controls {
    Vector2 stickBase;
    // Pixels from the base to slide the finger: well past the knob's rim, and the first
    // three quarters of it past the drag threshold.
    float stickReach = 100;
    Vector2 fireButton;
  };

  explicit BotHands(InputState& input) : _input(input) {}

  // One frame's wishes. Events are queued for the next frame.
  void Steer(const Controls& controls, MoveDirection direction);
  void Fire(const Controls& controls, bool fire);
  // Lifts both fingers.
  void Release();
  // A tap with the stick finger (which must be up): down now, up in the next frame.
  void Tap(Vector2 at);
  // Call once a frame before the wishes: finishes a tap.
  void BeginFrame();

  // The direction the stick finger holds (Stand: lifted), and whether the tank already
  // feels it (the slide has been seen by the stick).
  MoveDirection Held() const { return _held; }
  bool Settled() const { return _phase == Phase::Holding || _phase == Phase::Up; }
  bool StickDown() const { return _phase != Phase::Up; }

  static constexpr int kStickFinger = 0;
  static constexpr int kFireFinger = 1;

 private:
  enum class Phase { Up, Landed, Sliding, Holding };
  void Queue(int finger, PointerPhase phase, Vector2 at);

  InputState& _input;
  Phase _phase = Phase::Up;
  MoveDirection _held = MoveDirection::Stand;
  Vector2 _stickAt;
  Vector2 _slide;
  bool _fireDown = false;
  Vector2 _fireAt;
  std::optional<Vector2> _tap;
};

}  // namespace tb
