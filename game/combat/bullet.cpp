#include "game/combat/bullet.h"

#include "engine/core/game_object.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/time/time.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/bullet_collider.h"
#include "game/combat/castle.h"
#include "game/combat/combat_support.h"
#include "game/combat/enemy.h"
#include "game/combat/player.h"

namespace tb {
namespace {

// The bullet a collider stands for: the bullet itself, or the bullet whose blast area it is.
Bullet* BulletOf(GameObject& object) {
  if (Bullet* b = object.GetComponent<Bullet>()) return b;
  if (BulletCollider* blast = object.GetComponent<BulletCollider>()) return blast->Bullet.Get();
  return nullptr;
}

}  // namespace

void Bullet::OnEnable() {
  ++_flight;
  move = true;
  isEffect = false;
  _shotGiven = false;
  _returned = false;
  if (BoxCollider* own = Owner().GetComponent<BoxCollider>()) own->SetEnabled(true);
  if (GameObject* blast = Child.Get()) blast->SetActive(false);
  if (!_placed) {
    _placed = true;
    ManagerController* c = ManagerController::Instance.Get();
    if (GameObject* map = c ? c->GameMap.Get() : nullptr) Owner().SetParent(map);
  }
}

// The blast area gets the tag too, because BulletCollider tests its own object's tag before it
// breaks stone.
void Bullet::SetTag(std::string_view tag) {
  Owner().SetTag(tag);
  if (GameObject* blast = Child.Get()) blast->SetTag(tag);
}

Player* Bullet::ShooterTank() const {
  if (Player* shooter = Shooter.Get()) return shooter;
  ManagerController* c = ManagerController::Instance.Get();
  return c ? c->Player1.Get() : nullptr;
}

void Bullet::GiveShotBack() {
  if (_shotGiven) return;
  _shotGiven = true;
  if (Player* p = ShooterTank()) p->DestroyBullet();
}

void Bullet::ReturnToPool() {
  if (_returned) return;
  _returned = true;
  ObjectPool::Recycle(&Owner());
}

void Bullet::EndNow() {
  if (_returned) return;
  GiveShotBack();
  ReturnToPool();
}

void Bullet::OnTriggerEnter(BoxCollider& other) {
  if (_returned) return;
  StartSequence(Contact(&other, other.Owner().Tag()));
}

Sequence Bullet::Contact(Handle<BoxCollider> other, std::string t) {
  if (t == "Untagged" || t == "Water" || t == "Gift") co_return;
  const std::string& b = Owner().Tag();
  GameObject* otherObject = other ? &other->Owner() : nullptr;
  Player* hitTank = otherObject && t == "Player" ? otherObject->GetComponent<Player>() : nullptr;
  if (b == "PlayerBullet" && t == "Player") {
    // A shot passes its own tank; one that meets the partner stops it for a moment.
    Player* shooter = Shooter.Get();
    if (!hitTank || !shooter || hitTank == shooter) co_return;
    GiveShotBack();
    if (hitTank->IsActiveAndEnabled()) hitTank->Stun();
  } else if (b == "EnemyBullet" && t == "Enemy") {
    co_return;
  } else if (b == "PlayerBullet") {
    // Two contacts beginning in one step (a shot straddling two brick columns) must not
    // give two shots back.
    GiveShotBack();
    if (t == "Enemy" && otherObject) {
      if (Enemy* e = otherObject->GetComponent<Enemy>()) e->Kill(ShooterTank());
    }
  } else if (b == "EnemyBullet" && t == "Player") {
    if (Player* p = hitTank) {
      if (ManagerController* c = ManagerController::Instance.Get()) {
        combat::SpawnAt(c->BuzzEffect2, p->Owner().Position());
      }
      // The tank is switched off during the sequence, which would stop one it owned.
      StartSequence(p->KillPlayer());
    }
  } else if (b == "EnemyBullet" && t == "PlayerBullet" && otherObject) {
    if (Bullet* theirs = BulletOf(*otherObject)) theirs->EndNow();
  }

  if (GameObject* blast = Child.Get()) blast->SetActive(true);
  if (ManagerController* c = ManagerController::Instance.Get()) {
    combat::SpawnAt(c->BuzzEffect, Owner().Position());
  }
  if (BoxCollider* own = Owner().GetComponent<BoxCollider>()) own->SetEnabled(false);
  if (move) {
    move = false;
    if (CanDestroyStone) {
      ManagerController* c = ManagerController::Instance.Get();
      const float block = c ? c->BlockSize : 0.12f;
      Owner().Translate(DirectionVector(Direct) * (block * 0.5f));
    }
    if (Rigidbody* body = Owner().GetComponent<Rigidbody>()) body->SetVelocity({0, 0});
  }

  const uint32_t flight = _flight;
  // Read before the wait: a bullet handed out again meanwhile carries another tag.
  const bool playersShot = b == "PlayerBullet";
  co_await WaitSeconds{Time::DeltaTime() * 2};
  if (flight == _flight) ReturnToPool();
  if (t == "Castle" && other) {
    combat::PlaySound(2);
    if (Castle* castle = other->Owner().GetComponent<Castle>()) castle->Gameover(playersShot);
  }
}

}  // namespace tb
