#include "game/bot/bot_hands.h"

#include <cmath>

namespace tb {
namespace {

// Whole pixels, as a touch screen reports them and a recording keeps them.
Vector2 Pixel(Vector2 p) {
  return {std::round(p.x), std::round(p.y)};
}

}  // namespace

void BotHands::Queue(int finger, PointerPhase phase, Vector2 at) {
  PointerEvent event;
  event.id = finger;
  event.phase = phase;
  event.position = Pixel(at);
  _input.QueuePointer(event);
}

void BotHands::BeginFrame() {
  if (_tap) {
    Queue(kStickFinger, PointerPhase::Up, *_tap);
    _tap.reset();
  }
}

void BotHands::Steer(const Controls& controls, MoveDirection direction) {
  if (_tap) return;
  if (direction == MoveDirection::Stand) {
    if (_phase != Phase::Up) Queue(kStickFinger, PointerPhase::Up, _stickAt);
    _phase = Phase::Up;
    _held = MoveDirection::Stand;
    return;
  }
  if (direction != _held) {
    if (_phase != Phase::Up) {
      // Lift first; the stick settles on its base before the finger lands again.
      Queue(kStickFinger, PointerPhase::Up, _stickAt);
      _phase = Phase::Up;
      _held = MoveDirection::Stand;
      return;
    }
    // The stick reads where the finger is when it handles the landing, so the slide
    // waits for the next frame.
    _stickAt = controls.stickBase;
    Queue(kStickFinger, PointerPhase::Down, _stickAt);
    _phase = Phase::Landed;
    _held = direction;
    return;
  }
  if (_phase == Phase::Landed) {
    // Screen y grows downwards.
    const Vector3 v = DirectionVector(direction);
    _stickAt = controls.stickBase + Vector2(v.x, -v.y) * (controls.stickReach * 0.75f);
    Queue(kStickFinger, PointerPhase::Move, _stickAt);
    _phase = Phase::Sliding;
    _slide = Vector2(v.x, -v.y) * (controls.stickReach * 0.25f);
  } else if (_phase == Phase::Sliding) {
    // The knob has left the base; sliding on (a finger that stays put is no drag) makes
    // the stick read the way.
    _stickAt = _stickAt + _slide;
    Queue(kStickFinger, PointerPhase::Move, _stickAt);
    _phase = Phase::Holding;
  }
}

void BotHands::Fire(const Controls& controls, bool fire) {
  if (_fireDown) {
    Queue(kFireFinger, PointerPhase::Up, _fireAt);
    _fireDown = false;
  } else if (fire) {
    _fireAt = controls.fireButton;
    Queue(kFireFinger, PointerPhase::Down, _fireAt);
    _fireDown = true;
  }
}

void BotHands::Release() {
  if (_phase != Phase::Up) Queue(kStickFinger, PointerPhase::Up, _stickAt);
  _phase = Phase::Up;
  _held = MoveDirection::Stand;
  if (_fireDown) Queue(kFireFinger, PointerPhase::Up, _fireAt);
  _fireDown = false;
}

void BotHands::Tap(Vector2 at) {
  if (_tap || _phase != Phase::Up) return;
  Queue(kStickFinger, PointerPhase::Down, at);
  _tap = Pixel(at);
}

}  // namespace tb
