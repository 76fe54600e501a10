/*
 * Sets how each enemy kind picks its next direction before the shared FireAndMove: one draws
 * evenly, the others use the weighted bands and reset them on activation.
 */
#include "engine/random/random.h"
#include "game/combat/enemy1.h"
#include "game/combat/enemy2.h"
#include "game/combat/enemy3.h"
#include "game/combat/enemy4.h"

namespace tb {

void Enemy1::ChangeDirect() {
  // The cast relies on MoveDirection's four values being 0 to 3.
  Direct = static_cast<MoveDirection>(Random::Game().Range(0, 3));
  FireAndMove();
}

void Enemy2::ChangeDirect() {
  ChooseWeighted();
  FireAndMove();
}
void Enemy2::OnEnable() {
  ResetBands();
}

void Enemy3::ChangeDirect() {
  ChooseWeighted();
  FireAndMove();
}
void Enemy3::OnEnable() {
  ResetBands();
}

void Enemy4::ChangeDirect() {
  ChooseWeighted();
  FireAndMove();
}
void Enemy4::OnEnable() {
  ResetBands();
}

}  // namespace tb
