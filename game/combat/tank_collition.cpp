/*
 * Keeps the collitions list of the Player on the same object in step with trigger events, and does
 * nothing when the object has no Player.
 */
#include "game/combat/tank_collition.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/scene/box_collider.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player.h"

namespace tb {
namespace {

Player* BattlePlayer(const TankCollition& self) {
  return self.Owner().GetComponent<Player>();
}

}  // namespace

void TankCollition::OnTriggerEnter(BoxCollider& other) {
  const GameObject& o = other.Owner();
  if (!(o.CompareTag("Brick") || o.CompareTag("Border") || o.CompareTag("Stone") ||
        o.CompareTag("Water") || o.CompareTag("Enemy") || o.CompareTag("Castle"))) {
    return;
  }
  Player* p = BattlePlayer(*this);
  if (!p) return;
  const Handle<BoxCollider> h(&other);
  // A repeated enter for the same collider must not list it twice.
  if (std::find(p->collitions.begin(), p->collitions.end(), h) == p->collitions.end()) {
    p->collitions.push_back(h);
  }
}

void TankCollition::OnTriggerExit(BoxCollider& other) {
  // No tag test is needed: erasing a collider that was never listed changes nothing.
  if (Player* p = BattlePlayer(*this)) std::erase(p->collitions, Handle<BoxCollider>(&other));
}

}  // namespace tb
