#include "game/combat/player.h"

// Placeholder bodies; the player-tank work replaces this file.
namespace tb {

void Player::Fire() {}
void Player::Hold() {}
void Player::Attack() {}
void Player::DestroyBullet() {}
Sequence Player::KillPlayer() {
  co_return;
}
void Player::SetGameover() {}
void Player::RevivalPlayer() {}
void Player::CompleteVideo(bool) {}
void Player::EnableProtect(int) {}
void Player::DisableProtect() {}
void Player::EnableRock() {}
void Player::UnableRock() {}
void Player::BlinkRock() {}
void Player::ReActiveEnemy() {}
void Player::ChangeAnimation() {}
void Player::VisitRefs(RefVisitor& v) {
  BasicPlayerMove::VisitRefs(v);
}
void Player::Start() {}

}  // namespace tb
