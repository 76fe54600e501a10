#include "game/combat/enemy_collition.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"

namespace tb {
namespace {

bool IsTerrain(const GameObject& o) {
  return o.CompareTag("Brick") || o.CompareTag("Border") || o.CompareTag("Water") ||
         o.CompareTag("Stone");
}

}  // namespace

void EnemyCollition::Start() {
  Invoke("MoveOver", kGrace, [this] { MoveOver(); });
}

void EnemyCollition::Deliver(const char* message, BoxCollider& other) {
  if (GameObject* tank = Owner().Parent()) tank->SendMessageUpwards(message, &other);
}

void EnemyCollition::OnTriggerEnter(BoxCollider& other) {
  const GameObject& o = other.Owner();
  bool deliver = IsTerrain(o);
  if (!_isMoveOver && !deliver) {
    deliver = o.CompareTag("Castle") || o.CompareTag("Player") ||
              (o.CompareTag("Enemy") && &o != Owner().Parent());
  }
  if (deliver) Deliver("TriggerEnter", other);
}

void EnemyCollition::OnTriggerExit(BoxCollider& other) {
  Deliver("TriggerExit", other);
}

}  // namespace tb
