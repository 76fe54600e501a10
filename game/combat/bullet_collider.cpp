/*
 * Switches off the bricks a blast area touches, and stone if its bullet allows it, then reports
 * the changed block to the battle controller.
 */
#include "game/combat/bullet_collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/scene/box_collider.h"
#include "game/battle/manager_controller.h"
#include "game/board/block.h"
#include "game/combat/bullet.h"
#include "game/combat/player.h"

namespace tb {

void BulletCollider::OnTriggerEnter(BoxCollider& other) {
  GameObject& target = other.Owner();
  if (target.CompareTag("Brick")) {
    target.SetActive(false);
    ManagerController* c = ManagerController::Instance.Get();
    if (const Block* block = target.GetComponent<Block>(); block && c) c->NoteBlockChanged(*block);
    for (Player* p : {c ? c->Player1.Get() : nullptr, c ? c->Player2.Get() : nullptr}) {
      // A brick that is switched off must not stay in either tank's contact list, where it would
      // still stand for an obstacle. Both players are handled, whoever fired.
      if (p) std::erase(p->collitions, Handle<BoxCollider>(&other));
    }
  } else if (Owner().CompareTag("PlayerBullet") && target.CompareTag("Stone")) {
    tb::Bullet* b = Bullet.Get();
    if (b && b->CanDestroyStone) {
      target.SetActive(false);
      ManagerController* c = ManagerController::Instance.Get();
      if (const Block* block = target.GetComponent<Block>(); block && c)
        c->NoteBlockChanged(*block);
    }
  }
}

}  // namespace tb
