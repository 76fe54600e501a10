#include "game/combat/player.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/battle/manager_controller.h"
#include "game/board/block.h"
#include "game/board/object_pool.h"
#include "game/combat/bullet.h"
#include "game/combat/combat_support.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/gift.h"
#include "game/combat/player_keys.h"
#include "game/combat/tank_claims.h"

namespace tb {
namespace {

ManagerController* Controller() {
  return ManagerController::Instance.Get();
}

// Sums of frame times carry rounding error; 24 frames of 1/60 s must count as 0.4 s.
constexpr float kTimeSlack = 1e-4f;

}  // namespace

void Player::Start() {
  EnableProtect(5);
  BasicPlayerMove::Start();
}

bool Player::TwoPlayers() const {
  const ManagerController* c = Controller();
  return c && c->TwoPlayers();
}

Vector2 Player::StartPos() const {
  const ManagerController* c = Controller();
  if (!c) return {};
  return Index == 1 ? c->PlayerPos2 : c->PlayerPos;
}

void Player::FixedUpdate() {
  const bool two = TwoPlayers();
  if (PlayerKeys::FireDownInStep(two, Index)) {
    Fire();
  } else if (PlayerKeys::FireHeld(two, Index)) {
    Hold();
  }
}

bool Player::Move(MoveDirection direction) {
  if (_stunned) return false;
  return BasicPlayerMove::Move(direction);
}

void Player::Stun() {
  _stunned = true;
  _blinks = 0;
  CancelInvoke("StunBlink");
  CancelInvoke("EndStun");
  InvokeRepeating("StunBlink", kStunBlink, kStunBlink, [this] {
    ++_blinks;
    if (GameObject* body = ani.Get()) body->SetActive(_blinks % 2 == 0);
  });
  Invoke("EndStun", kStunTime, [this] { EndStun(); });
}

void Player::EndStun() {
  CancelInvoke("StunBlink");
  _stunned = false;
  if (GameObject* body = ani.Get()) body->SetActive(true);
}

void Player::Fire() {
  ManagerController* c = Controller();
  if (!CanAttack || _stunned || (c && c->GameState == ManagerController::kWaiting)) return;
  holdTime = 0;
  if (NumBullet < 1) return;
  NumBullet -= 1;
  Attack();
}

void Player::Hold() {
  holdTime += Time::DeltaTime();
  if (holdTime + kTimeSlack >= kHoldRepeat) {
    holdTime = 0;
    Fire();
  }
}

void Player::Attack() {
  combat::PlaySound(0);
  ManagerController* c = Controller();
  GameObject* t = c ? c->BulletTemplate.Get() : nullptr;
  if (!t) return;
  GameObject* shot = ObjectPool::Spawn(t);
  Bullet* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
  if (!bullet) return;
  const float speed = Level <= 1 ? 4.0f : 8.0f;
  bullet->CanDestroyStone = Level >= 4;
  shot->SetPosition(Owner().Position());
  if (Rigidbody* body = shot->GetComponent<Rigidbody>()) {
    body->SetVelocity(GetDirectionVector(CurrentDirection).XY() * speed);
  }
  bullet->Direct = CurrentDirection;
  bullet->Shooter = this;
  GameObject* look = ani.Get();
  shot->SetRotation(look ? look->Rotation() : Owner().Rotation());
  bullet->SetTag("PlayerBullet");
}

void Player::DestroyBullet() {
  if (NumBullet < MaxNumBullet) NumBullet += 1;
}

Sequence Player::KillPlayer() {
  Handle<Player> self(this);
  co_await WaitPhysicsStep{};
  if (!self) co_return;
  if (IsProtecting) co_return;
  ManagerController* c = Controller();
  // A hit that lands once the battle is decided costs nothing and offers nothing.
  if (c && c->GameState != ManagerController::kRunning) co_return;
  // The gun takes the hit in the tank's place: it costs the gun and a level, never a life
  // as well. The explosion shows at the tank (the bullet spawns it) and the gun's mark goes.
  if (HasGun) {
    HasGun = false;
    if (Level > 1) Level -= 1;
    ChangeAnimation();
    combat::PlaySound(3);
    co_return;
  }
  Life -= 1;
  if (Life < 3) {
    NumBullet = 1;
    MaxNumBullet = 1;
  }
  ShowLife();
  if (Life <= 0) {
    LastLifeLost();
    co_return;
  }
  Level = 1;
  // Every live enemy forgets the tank, not only those touching it: one whose front probe
  // alone saw it would keep the entry, and once the revived tank's collider is live again
  // that enemy would read every way as blocked.
  const Handle<BoxCollider> own(Owner().GetComponent<BoxCollider>());
  if (EnemyManager* manager = EnemyManager::Instance.Get()) {
    for (Handle<Enemy>& h : manager->Enemys) {
      if (Enemy* e = h.Get()) e->Forget(own);
    }
  }
  for (Handle<BoxCollider>& h : collitions) {
    BoxCollider* other = h.Get();
    if (!other || !other->Owner().CompareTag("Enemy")) continue;
    if (Enemy* e = other->Owner().GetComponent<Enemy>()) e->Forget(own);
  }
  CanAttack = false;
  if (c) combat::SpawnAt(c->BuzzEffect2, Owner().Position());
  combat::PlaySound(2);
  Owner().SetActive(false);
  collitions.clear();
  if (c) _startFlash = combat::SpawnAt(c->InitTankTemplate, Vector3(StartPos()));
  Owner().SetLocalRotation(directScale[0].z);
  // A battle decided in the meantime keeps the tank off under its closing panel.
  Invoke("RevivalPlayer", 1, [this] {
    ManagerController* controller = Controller();
    if (!controller || controller->GameState == ManagerController::kWaiting ||
        controller->GameState == ManagerController::kRunning)
      RevivalPlayer();
  });
  ChangeAnimation();
}

void Player::LastLifeLost() {
  ManagerController* c = Controller();
  const Player* partner = c ? c->Partner(*this) : nullptr;
  if (partner && !partner->Out) {
    // The partner plays on: this tank is out of the battle, and nothing stops.
    Out = true;
    if (_stunned) EndStun();
    CanAttack = false;
    if (c) combat::SpawnAt(c->BuzzEffect2, Owner().Position());
    combat::PlaySound(2);
    TankClaims::Release(Owner());
    Owner().SetActive(false);
    collitions.clear();
    return;
  }
  Time::SetTimeScale(0);
  if (c) {
    c->Reviving = this;
    if (c->OfferRevival()) return;
    c->Reviving = nullptr;
  }
  SetGameover();
}

void Player::CancelRevival() {
  CancelInvoke("RevivalPlayer");
}

void Player::RevivalPlayer() {
  Time::SetTimeScale(1);
  moving = true;
  KillTweens(Owner());
  TankClaims::Release(Owner());  // the step the tank died in never ends
  ManagerController* c = Controller();
  // As at a gate, the tank comes back only onto a clear start: put down on an enemy driving
  // over it, the two would sit inside each other. It waits off the board, the start flashing.
  if (c && StartTaken(*c)) {
    CanAttack = false;
    Owner().SetActive(false);
    const GameObject* flash = _startFlash.Get();
    if (!flash || !flash->ActiveInHierarchy()) {
      _startFlash = combat::SpawnAt(c->InitTankTemplate, Vector3(StartPos()));
    }
    Invoke("RevivalPlayer", kStartRetry, [this] { RevivalPlayer(); });
    return;
  }
  CanAttack = true;
  Out = false;
  if (c) Owner().SetPosition(Vector3(StartPos()));
  Owner().SetActive(true);
  EnableProtect(5);
}

bool Player::StartTaken(const ManagerController& c) {
  const BoxCollider* body = Owner().GetComponent<BoxCollider>();
  const Vector2 size = body ? body->Size() : Vector2{2 * c.BlockSize, 2 * c.BlockSize};
  return TankClaims::Occupied(Aabb::FromCenter(StartPos(), size), &Owner());
}

void Player::CompleteVideo(bool completed) {
  if (!completed) return;
  ManagerController* c = Controller();
  if (c) c->HidePopup();
  Life += 1;
  ShowLife();
  RevivalPlayer();
}

void Player::SetGameover() {
  Time::SetTimeScale(1);
  Owner().SetActive(false);
  combat::PlaySound(2);
  if (ManagerController* c = Controller()) c->GameOver(ManagerController::LossReason::OutOfTanks);
}

void Player::EnableProtect(int seconds) {
  IsProtecting = true;
  CancelInvoke("DisableProtect");
  Invoke("DisableProtect", static_cast<float>(seconds), [this] { DisableProtect(); });
  if (GameObject* shield = Owner().FindChild("Protect")) shield->SetActive(true);
}

void Player::DisableProtect() {
  if (GameObject* shield = Owner().FindChild("Protect")) shield->SetActive(false);
  IsProtecting = false;
}

void Player::EnableRock() {
  ManagerController* c = Controller();
  if (c) c->RepairStone();
  count = 0;
  isHideRock = false;
  CancelInvoke("UnableRock");
  if (c) {
    for (Handle<Block>& rock : c->RocksProtect) {
      if (Block* b = rock.Get()) b->Owner().SetActive(true);
    }
  }
  Invoke("UnableRock", 15, [this] { UnableRock(); });
}

void Player::UnableRock() {
  // Each blinking phase counts its own ten hides. A pickup during an earlier phase leaves
  // that phase's count past nine, and the new phase would then show the ring once and
  // stop with it standing for the rest of the battle.
  count = 0;
  isHideRock = false;
  InvokeRepeating("BlinkRock", 0.5f, 0.5f, [this] { BlinkRock(); });
}

void Player::BlinkRock() {
  ManagerController* c = Controller();
  if (!isHideRock) {
    if (c) {
      c->RepairStone();
      for (Handle<Block>& rock : c->RocksProtect) {
        if (Block* b = rock.Get()) {
          b->Owner().SetActive(true);
          b->Reset();
        }
      }
    }
  } else {
    if (c) {
      for (Handle<Block>& rock : c->RocksProtect) {
        if (Block* b = rock.Get()) b->Owner().SetActive(false);
      }
    }
    count += 1;
  }
  if (count > 9) CancelInvoke("BlinkRock");
  isHideRock = !isHideRock;
}

void Player::ReActiveEnemy() {
  EnemyManager* manager = EnemyManager::Instance.Get();
  if (!manager) return;
  for (Handle<Enemy>& h : manager->Enemys) {
    if (Enemy* e = h.Get()) PlayTweens(e->Owner());
  }
  manager->Look = false;
}

void Player::ChangeAnimation() {
  _aniState = "Tank" + std::to_string(Index + 1) + "-" + std::to_string(Level);
  GameObject* body = ani.Get();
  combat::PlayState(body, _aniState);
  if (GameObject* mark = body ? body->FindChild(kGunMark) : nullptr) mark->SetActive(HasGun);
}

void Player::ShowLife() {
  ManagerController* c = Controller();
  if (c) c->ShowPlayerStatus(*this);
}

void Player::OnTriggerEnter(BoxCollider& other) {
  if (!other.Owner().CompareTag("Gift")) return;
  if (Gift* gift = other.Owner().GetComponent<Gift>()) CollectGift(*gift);
}

void Player::VisitRefs(RefVisitor& v) {
  BasicPlayerMove::VisitRefs(v);
  v(ani);
  v(collitions);
  v(_startFlash);
}

}  // namespace tb
