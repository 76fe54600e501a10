#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/time/scene/sequence.h"
#include "engine/time/scene/timed_behaviour.h"
#include "game/combat/move_direction.h"

namespace tb {

class BoxCollider;
class Player;
class Rigidbody;

// One bullet, for both sides. Once aimed and tagged it flies by itself and decides on
// each contact whether it passes, what it harms and when it ends. A flight ends in
// exactly one return to the pool, and a player's bullet gives its shot back exactly once
// per flight, however many contacts begin in the step that ends it.
class Bullet : public TimedBehaviour {
 public:
  Handle<GameObject> Child;  // the blast area, off while the bullet flies
  MoveDirection Direct = MoveDirection::Up;
  int BulletIndex = 0;
  bool move = true;
  bool CanDestroyStone = false;
  bool isEffect = false;
  std::vector<Handle<BoxCollider>> colliders;
  // The tank that fired a "PlayerBullet": it gets the shot back and the kill. Unset, the
  // battle's player one is taken.
  Handle<tb::Player> Shooter;

  void SetTag(std::string_view tag);
  // Takes the bullet out of play at once: back to the pool, shot back, any end sequence
  // cut short. Does nothing when this flight has already ended.
  void EndNow();
  // True from the activation until the return to the pool.
  bool InFlight() const { return !_returned; }

  void VisitRefs(RefVisitor& v) override {
    v(Child);
    v(colliders);
    v(Shooter);
  }

 protected:
  void OnEnable() override;
  void OnTriggerEnter(BoxCollider& other) override;

 private:
  Sequence Contact(Handle<BoxCollider> other, std::string otherTag);
  void GiveShotBack();
  tb::Player* ShooterTank() const;
  void ReturnToPool();

  bool _placed = false;
  bool _shotGiven = false;
  bool _returned = true;
  uint32_t _flight = 0;
};

}  // namespace tb
