/*
 * Runs an enemy tank as a chain of steps: Move starts a Step, which turns the tank, waits for
 * physics and tweens it onward, and MoveComplete starts the next. A blocked step goes through
 * ChangeDirect instead. Shots are tied to this chain, since the repeating timer only sets `attack`
 * and the tank fires between steps. Contacts arriving as messages fill `_colliders`, which decides
 * together with the claims of other tanks whether the way is open. Kill takes hits and, at the
 * last level, removes the tank and credits the score.
 */
#include "game/combat/enemy.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/random/random.h"
#include "engine/tween/tween.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/bullet.h"
#include "game/combat/combat_support.h"
#include "game/combat/enemy_collition.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/extention_class.h"
#include "game/combat/player.h"
#include "game/combat/tank_claims.h"
#include "game/combat/tank_grid.h"

namespace tb {

void Enemy::InitEnemy(int level, bool special) {
  ManagerController* c = ManagerController::Instance.Get();
  if (GameObject* map = c ? c->GameMap.Get() : nullptr) Owner().SetParent(map, true);
  isSpecial = special;
  Level = level;
  if (special) {
    // A special "Enemy4" takes 4 hits whatever level was passed in; other special tanks keep the
    // given level. Look 5 is the special look, not a level.
    if (EnemyName == "Enemy4") Level = 4;
    PlayLook(5);
  } else {
    PlayLook(level);
  }
}

void Enemy::PlayLook(int look) {
  // For example, EnemyName "Enemy4" with look 5 gives the state "Enemy4-5".
  _look = EnemyName + "-" + std::to_string(look);
  combat::PlayState(&Owner(), _look);
}

void Enemy::Start() {
  ChangeDirect();
  InvokeRepeating("SetAttack", AttackSpeed, AttackSpeed, [this] { SetAttack(); });
}

void Enemy::ChangeDirect() {
  FireAndMove();
}

void Enemy::ChooseWeighted() {
  // The bands are cumulative upper limits and must rise in the order Up, Right, Left, Down. With
  // the values of ResetBands, 0 to 10 gives Up, 11 to 35 Right, 36 to 60 Left and anything above
  // 60 Down.
  const int r = Random::Game().Range(0, 99);
  if (r >= 0 && r <= PercentUp) {
    Direct = MoveDirection::Up;
  } else if (r > PercentUp && r <= PercentRight) {
    Direct = MoveDirection::Right;
  } else if (r > PercentRight && r <= PercentLeft) {
    Direct = MoveDirection::Left;
  } else if (r > PercentLeft && r <= PercentDown) {
    Direct = MoveDirection::Down;
  }
}

void Enemy::ResetBands() {
  PercentUp = 10;
  PercentRight = 35;
  PercentLeft = 60;
  PercentDown = 100;
}

void Enemy::FireAndMove() {
  if (attack) {
    // Cleared before firing, so timer ticks that pass during one long step add up to a single
    // shot.
    attack = false;
    Attack();
  }
  Move(Direct);
}

void Enemy::Move(MoveDirection direction) {
  switch (direction) {
    case MoveDirection::Up:
      StartSequence(MoveUp());
      break;
    case MoveDirection::Down:
      StartSequence(MoveDown());
      break;
    case MoveDirection::Left:
      StartSequence(MoveLeft());
      break;
    case MoveDirection::Right:
      StartSequence(MoveRight());
      break;
    // Any other direction starts no step, and without a step no MoveComplete follows to keep the
    // chain going.
    default:
      break;
  }
}

Sequence Enemy::MoveUp() {
  return Step(MoveDirection::Up);
}
Sequence Enemy::MoveDown() {
  return Step(MoveDirection::Down);
}
Sequence Enemy::MoveLeft() {
  return Step(MoveDirection::Left);
}
Sequence Enemy::MoveRight() {
  return Step(MoveDirection::Right);
}

Sequence Enemy::Step(MoveDirection direction) {
  Direct = direction;
  Owner().SetRotation(directScale[DirectScaleIndex(direction)].z);
  // The turned probe's contacts are brought up to date by the next physics step.
  co_await WaitPhysicsStep{};
  // The contacts show what already stands ahead; the claim test adds squares that another tank is
  // still driving into.
  if (ExtentionClass::CheckCount(_colliders) && !AheadClaimed()) {
    const Vector3 target = TankGrid::StepTarget(Owner().Position(), direction, kStepTiles);
    // Claimed before the tween starts and held until MoveComplete releases it.
    TankClaims::Claim(Owner(), TankClaims::StepBox(Owner(), target - Owner().Position()));
    DoMove(Owner(), target, MoveSpeed)
        .SetEase(Ease::Linear)
        .OnComplete(WhileAlive(*this, &Enemy::MoveComplete));
    EnemyManager* manager = EnemyManager::Instance.Get();
    // A step begun while Look is set is paused as soon as its tween exists. The tank keeps its
    // claim during the pause.
    if (manager && manager->Look) PauseTweens(Owner());
  } else {
    ChangeDirect();
  }
}

bool Enemy::AheadClaimed() {
  const EnemyCollition* probe = Owner().GetComponentInChildren<EnemyCollition>();
  const BoxCollider* box = probe ? probe->Owner().GetComponent<BoxCollider>() : nullptr;
  // Without a probe or its collider the way counts as unclaimed, and the contacts alone decide.
  return box && TankClaims::Claimed(box->WorldBox(), &Owner());
}

void Enemy::MoveComplete() {
  // The body now fills the square itself, so the claim is no longer needed to keep others out.
  TankClaims::Release(Owner());
  if (attack) {
    attack = false;
    Attack();
  }
  const int r = Random::Game().Range(0, 199);
  // Rolls of 0 to 14, about 7.5 percent, go through ChangeDirect even when the way ahead is open.
  if (r > 14 && ExtentionClass::CheckCount(_colliders)) {
    Move(Direct);
  } else {
    ChangeDirect();
  }
}

void Enemy::SetAttack() {
  attack = true;
}

void Enemy::Attack() {
  ManagerController* c = ManagerController::Instance.Get();
  GameObject* t = c ? c->BulletTemplate.Get() : nullptr;
  if (!t) return;
  GameObject* shot = ObjectPool::Spawn(t, Owner().Position());
  Bullet* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
  if (!bullet) return;
  // Activating a bullet does not reset this flag, so a pooled one could still carry true from an
  // earlier shot.
  bullet->CanDestroyStone = false;
  bullet->Direct = Direct;
  if (Rigidbody* body = shot->GetComponent<Rigidbody>()) {
    body->SetVelocity(DirectionVector(Direct).XY() * BulletSpeed);
  }
  shot->SetRotation(Owner().Rotation());
  bullet->SetTag("EnemyBullet");
}

void Enemy::Kill(Player* by) {
  // A tank already destroyed in this step takes no further hits.
  if (!Owner().ActiveInHierarchy()) return;
  ManagerController* c = ManagerController::Instance.Get();
  Level -= 1;
  // The gift comes with the first hit, even if the tank survives it, and clearing the flag keeps
  // it to one. A special tank at level 4 drops to 3 and changes from look 5 to look 3.
  if (isSpecial) {
    isSpecial = false;
    if (c) c->CreateGift();
  }
  if (Level > 0) {
    PlayLook(Level);
    combat::PlaySound(3);
    return;
  }
  const Vector3 position = Owner().Position();
  if (c) combat::SpawnAt(c->BuzzEffect2, position);
  combat::PlaySound(2);
  // Switching the tank off also makes the check at the top turn away a second bullet that hits in
  // the same step.
  Owner().SetActive(false);
  KillTweens(Owner());
  if (EnemyManager* manager = EnemyManager::Instance.Get()) {
    // Removed before the level check, so that the check no longer finds this tank in the list.
    std::erase(manager->Enemys, Handle<Enemy>(this));
    manager->CheckLevelComplete();
  }
  combat::ShowPoints(position, EScore);
  if (by && Kind >= 0 && Kind < static_cast<int>(by->Kills.size())) ++by->Kills[Kind];
  // A kill without a known player scores for index 0 and raises no kill count.
  ManagerController::AddScore(by ? by->Index : 0, EScore);
}

void Enemy::TriggerEnter(BoxCollider* c) {
  if (!c) return;
  // A collider is listed once, however often its enter is reported.
  if (std::find(_colliders.begin(), _colliders.end(), Handle<BoxCollider>(c)) == _colliders.end()) {
    _colliders.push_back(c);
  }
}

void Enemy::TriggerExit(BoxCollider* c) {
  if (c) Forget(c);
}

void Enemy::Forget(const Handle<BoxCollider>& collider) {
  std::erase(_colliders, collider);
}

void Enemy::OnMessage(std::string_view name, Component* arg) {
  if (name == "TriggerEnter") {
    // An argument that is not a BoxCollider becomes null here, which both handlers ignore.
    TriggerEnter(dynamic_cast<BoxCollider*>(arg));
  } else if (name == "TriggerExit") {
    TriggerExit(dynamic_cast<BoxCollider*>(arg));
  }
}

}  // namespace tb
