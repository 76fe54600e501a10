// The steering entry points of the player's tank: the controls call these with what
// they read.
#include "engine/math/vector2.h"
#include "game/combat/player.h"
#include "game/combat/steering.h"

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

}  // namespace

void Player::JoytickMove(Vector2 delta) {
  angle = StickAngle(delta.y, delta.x);
  if (delta.Length() < 0.1f) return;
  SteerTank(*this, ChooseSteer(angle, StickKind::Joytick), false);
}

void Player::AxisMove(float vertical, float horizontal) {
  // No dead zone here: a package stick at rest reads (0, 0), angle 0, a Right request.
  angle = StickAngle(vertical, horizontal);
  SteerTank(*this, ChooseSteer(angle, StickKind::Package), true);
}

void Player::DpadDown(int direction) {
  tempDirect = static_cast<MoveDirection>(direction);
  isDown = true;
}

void Player::DpadUp() {
  isDown = false;
}

}  // namespace tb
