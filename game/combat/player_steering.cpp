// The steering entry points of the player's tank: the controls call these.
#include "engine/math/vector2.h"
#include "game/combat/player.h"
#include "game/combat/steering.h"
#include "game/controls/axis_control.h"
#include "game/controls/dpad_control.h"
#include "game/controls/joytick_control.h"

namespace tb {
namespace {

// One steering request: the primary direction, and when that is blocked the slide
// direction of the angle's window. A blocked slide still turns the tank, so its result
// is of no use.
void SteerTank(Player& tank, SteerChoice choice, bool setJoytickDirection) {
  if (choice.primary == MoveDirection::Stand) return;
  if (setJoytickDirection) tank.JoytickDirection = choice.primary;
  if (tank.Move(choice.primary)) return;
  if (choice.slide != MoveDirection::Stand) tank.Move(choice.slide);
}

void SteerByAxes(Player& tank, const AxisControl& control) {
  // No dead zone here: a package stick at rest reads (0, 0), angle 0, a Right request.
  tank.angle = StickAngle(control.VerticalAxis(), control.HorizontalAxis());
  SteerTank(tank, ChooseSteer(tank.angle, StickKind::Package), true);
}

}  // namespace

void Player::JoytickMove(JoytickControl& joytick) {
  Vector2 delta = joytick.Delta;
  angle = StickAngle(delta.y, delta.x);
  if (delta.Length() < 0.1f) return;
  SteerTank(*this, ChooseSteer(angle, StickKind::Joytick), false);
}

void Player::JoytickMove(AxisDpad& dpad) {
  SteerByAxes(*this, dpad);
}

void Player::JoytickMove(AxisJoystick& joystick) {
  SteerByAxes(*this, joystick);
}

void Player::DpadDown(int direction) {
  if (DPadControl* dpad = DPadControl::Instance.Get()) dpad->Set(direction);
  tempDirect = static_cast<MoveDirection>(direction);
  isDown = true;
}

void Player::DpadUp() {
  if (DPadControl* dpad = DPadControl::Instance.Get()) dpad->Reset();
  isDown = false;
}

}  // namespace tb
