/*
 * Filters what the probe's trigger touches and passes it to the parent tank as a message carrying
 * the other collider.
 */
#include "game/combat/enemy_collition.h"

#include "engine/core/game_object.h"
#include "engine/physics/scene/box_collider.h"

namespace tb {
namespace {

bool IsTerrain(const GameObject& o) {
  return o.CompareTag("Brick") || o.CompareTag("Border") || o.CompareTag("Water") ||
         o.CompareTag("Stone");
}

}  // namespace

void EnemyCollition::Deliver(const char* message, BoxCollider& other) {
  if (GameObject* tank = Owner().Parent()) tank->SendMessageUpwards(message, &other);
}

void EnemyCollition::OnTriggerEnter(BoxCollider& other) {
  const GameObject& o = other.Owner();
  // The parent itself is left out, so a tank is not reported as its own obstacle.
  if (IsTerrain(o) || o.CompareTag("Castle") || o.CompareTag("Player") ||
      (o.CompareTag("Enemy") && &o != Owner().Parent())) {
    Deliver("TriggerEnter", other);
  }
}

// Exits go up unfiltered, so the receiver must cope with a collider it was not told about on
// entry.
void EnemyCollition::OnTriggerExit(BoxCollider& other) {
  Deliver("TriggerExit", other);
}

}  // namespace tb
